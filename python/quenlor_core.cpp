// The engine's entry points for Python: the extension module quenlor._core, which the package
// quenlor (python/quenlor/) wraps.
//
// One number is judged and its fields are visited in the order of the command line's JSON line
// (VisitFields), so that a Python result has whatever fields that list has. Many numbers are
// judged as columns, in three passes: the texts are read from their Python objects with the
// interpreter held; then, without it and split over threads, each is judged and worded, and its
// fields are written into the columns (words of the engine, which come again and again, as codes
// into a list of distinct words; sentences into each thread's own bytes); then, with the
// interpreter held again, the distinct words become Python texts once and each sentence gets an
// empty Python text of its length, which the threads fill without the interpreter.
#include "engine/birth_date.h"
#include "engine/compact.h"
#include "engine/json.h"
#include "engine/judgement.h"
#include "engine/kinds.h"
#include "engine/make.h"
#include "engine/random.h"
#include "engine/verdict.h"
#include "engine/wording.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
// clang-format off
#include <datetime.h>
// clang-format on
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sched.h>
#include <span>
#include <string>
#include <string_view>
#include <sys/random.h>
#include <thread>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace {

using quenlor::Field;
using quenlor::Judging;
using quenlor::Language;
using quenlor::Rules;

// ---------------------------------------------------------------------------------------------
// Reading the arguments. Every error names the argument: a TypeError for a value of the wrong
// type, a ValueError for a value of the right type that means nothing.

std::string TypeName(py::handle value) {
  return Py_TYPE(value.ptr())->tp_name;
}

// repr() of a value, cut short for messages about texts of any length.
std::string ShortRepr(py::handle value) {
  constexpr Py_ssize_t kLongest = 40;
  py::object shown = py::reinterpret_borrow<py::object>(value);
  if (PyUnicode_Check(value.ptr()) && PyUnicode_GET_LENGTH(value.ptr()) > kLongest) {
    shown = py::reinterpret_steal<py::object>(PyUnicode_Substring(value.ptr(), 0, kLongest));
    return py::repr(shown).cast<std::string>() + "...";
  }
  return py::repr(shown).cast<std::string>();
}

[[noreturn]] void WrongType(const char* name, const char* wanted, py::handle value) {
  throw py::type_error(std::string(name) + " must be " + wanted + ", not " + TypeName(value));
}

// The UTF-8 of a Python text. A text that holds lone surrogates, which UTF-8 cannot hold, is
// given as the bytes "surrogatepass" makes of them: not well-formed UTF-8, judged as any such
// bytes are. `holder` keeps those bytes.
std::string_view Utf8Of(PyObject* text, py::object& holder) {
  if (PyUnicode_IS_COMPACT_ASCII(text)) {
    return {static_cast<const char*>(PyUnicode_DATA(text)),
            static_cast<std::size_t>(PyUnicode_GET_LENGTH(text))};
  }
  Py_ssize_t size = 0;
  if (const char* utf8 = PyUnicode_AsUTF8AndSize(text, &size)) {
    return {utf8, static_cast<std::size_t>(size)};
  }
  PyErr_Clear();
  holder =
      py::reinterpret_steal<py::object>(PyUnicode_AsEncodedString(text, "utf-8", "surrogatepass"));
  if (!holder) throw py::error_already_set();
  return {PyBytes_AS_STRING(holder.ptr()),
          static_cast<std::size_t>(PyBytes_GET_SIZE(holder.ptr()))};
}

std::string_view TextArgument(py::handle value, const char* name, py::object& holder) {
  if (!PyUnicode_Check(value.ptr())) WrongType(name, "a str", value);
  return Utf8Of(value.ptr(), holder);
}

// Today's date from the clock, read again only when the second changes: a number checked alone
// pays for a clock read, not for the local time's conversion.
quenlor::Today ClockToday() {
  thread_local std::time_t second = -1;
  thread_local quenlor::Today today{};
  const std::time_t now = std::time(nullptr);
  if (now != second) {
    today = quenlor::TodayDate();
    second = now;
  }
  return today;
}

quenlor::Today ReadToday(py::handle today) {
  if (today.is_none()) return ClockToday();
  if (PyUnicode_Check(today.ptr())) {
    py::object holder;
    if (const std::optional<int> day = quenlor::ParseIsoDate(Utf8Of(today.ptr(), holder))) {
      return quenlor::TodayOf(*day);
    }
    throw py::value_error("today must be a day of the years 1 to 9999 as YYYY-MM-DD, not " +
                          ShortRepr(today));
  }
  if (PyDate_Check(today.ptr()) && !PyDateTime_Check(today.ptr())) {
    return quenlor::TodayOf(PyDateTime_GET_YEAR(today.ptr()) * 10000 +
                            PyDateTime_GET_MONTH(today.ptr()) * 100 +
                            PyDateTime_GET_DAY(today.ptr()));
  }
  WrongType("today", "a datetime.date or a str YYYY-MM-DD", today);
}

Rules ReadRules(py::handle rules) {
  if (rules.is_none()) return Rules::kCurrent;
  py::object holder;
  const std::string_view name = TextArgument(rules, "rules", holder);
  for (const Rules each : {Rules::kCurrent, Rules::kClassic}) {
    if (name == quenlor::RulesName(each)) return each;
  }
  throw py::value_error("rules must be '" + std::string(quenlor::RulesName(Rules::kCurrent)) +
                        "' or '" + std::string(quenlor::RulesName(Rules::kClassic)) + "', not " +
                        ShortRepr(rules));
}

Language ReadLanguage(py::handle lang) {
  if (lang.is_none()) return Language::kTraditionalChinese;
  py::object holder;
  if (const std::optional<Language> language =
          quenlor::LanguageOfTag(TextArgument(lang, "lang", holder))) {
    return *language;
  }
  std::string tags;
  for (const Language each : quenlor::kLanguages) {
    tags += (tags.empty() ? "'" : ", '") + std::string(quenlor::LanguageTag(each)) + "'";
  }
  throw py::value_error("lang must be one of " + tags + ", not " + ShortRepr(lang));
}

// The kind every text is checked as whatever its length (check --type), or none: the length
// chooses. A kind that only today's rules know cannot be asked of the classic ones, which judge
// its numbers as another kind's.
std::optional<quenlor::NumberKind> ReadKind(py::handle kind, Rules rules) {
  if (kind.is_none()) return std::nullopt;
  py::object holder;
  const std::string_view name = TextArgument(kind, "kind", holder);
  if (const quenlor::KindInfo* info = quenlor::FindKind(name)) {
    if (info->current_rules_only && rules != Rules::kCurrent) {
      throw py::value_error("kind " + ShortRepr(kind) + " is judged by today's rules (rules='" +
                            std::string(quenlor::RulesName(Rules::kCurrent)) +
                            "'), not by rules='" + std::string(quenlor::RulesName(rules)) + "'");
    }
    return info->kind;
  }
  std::string names;
  for (const quenlor::KindInfo& each : quenlor::Kinds()) {
    names += (names.empty() ? "'" : ", '") + std::string(each.name) + "'";
  }
  throw py::value_error("kind must be one of " + names + ", not " + ShortRepr(kind));
}

// How numbers are judged: on `today`, by `rules`, as `kind` or as their length says.
Judging ReadJudging(py::handle rules, py::handle today, py::handle kind) {
  const Rules rule_set = ReadRules(rules);
  return {ReadToday(today), rule_set, ReadKind(kind, rule_set)};
}

bool ReadFlag(py::handle flag, const char* name, bool absent) {
  if (flag.is_none()) return absent;
  if (!PyBool_Check(flag.ptr())) WrongType(name, "a bool", flag);
  return flag.ptr() == Py_True;
}

// How the numbers of one call are judged and worded.
struct Settings {
  Judging judging;
  Language language;
  bool compact;
};

Settings ReadSettings(py::handle rules, py::handle today, py::handle lang, py::handle compact,
                      py::handle kind) {
  return {ReadJudging(rules, today, kind), ReadLanguage(lang), ReadFlag(compact, "compact", false)};
}

constexpr unsigned kMostJobs = 1024;

unsigned CoreCount() {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    if (const int count = CPU_COUNT(&cores); count > 0) return static_cast<unsigned>(count);
  }
  return std::max(1U, std::thread::hardware_concurrency());
}

unsigned ReadJobs(py::handle jobs) {
  if (jobs.is_none()) return CoreCount();
  if (!PyLong_Check(jobs.ptr()) || PyBool_Check(jobs.ptr())) WrongType("jobs", "an int", jobs);
  const long long value = PyLong_AsLongLong(jobs.ptr());
  if (value == -1 && PyErr_Occurred()) PyErr_Clear();
  if (value < 1 || value > kMostJobs) {
    throw py::value_error("jobs must be from 1 to " + std::to_string(kMostJobs) + ", not " +
                          ShortRepr(jobs));
  }
  return static_cast<unsigned>(value);
}

// What is judged of `text`: the text itself or, with compacting, its compact form in `room`
// (kLongestCompacted bytes). A longer text is judged as it stands, as the command line does.
std::string_view Judged(std::string_view text, bool compact, char* room) {
  if (!compact || text.size() > quenlor::kLongestCompacted) return text;
  return {room, static_cast<std::size_t>(quenlor::WriteCompactNumber(text, room) - room)};
}

// ---------------------------------------------------------------------------------------------
// The Python types the package defines, which results are made of: Fault and the result.

struct PythonTypes {
  py::object fault;                     // Fault(code, start, end, expected)
  py::object length_fault;              // the same with has and needs, for a kind's length
  std::vector<py::object> fault_codes;  // the code names as Python texts, by FaultCode
};

PythonTypes& Types() {
  static PythonTypes* types = new PythonTypes();  // never destroyed: outlives the interpreter
  return *types;
}

// The lengths a text checked as one kind has and the kind needs, for its length fault.
struct LengthsOfKind {
  std::uint32_t has = 0;
  std::optional<quenlor::NumberKind> kind;  // none for a text of no supported length
};

py::object FaultObject(const quenlor::Fault& fault, const LengthsOfKind& lengths) {
  const PythonTypes& types = Types();
  py::object code = types.fault_codes.at(static_cast<std::size_t>(fault.code));
  if (fault.code == quenlor::FaultCode::kLength) {
    if (!lengths.kind) return types.fault(code, py::none(), py::none(), py::none());
    const std::array<std::uint8_t, 2>& needs = quenlor::KindOf(*lengths.kind).lengths;
    const py::tuple needed = needs[1] == 0 ? py::make_tuple(int{needs[0]})
                                           : py::make_tuple(int{needs[0]}, int{needs[1]});
    return types.length_fault(code, py::none(), py::none(), py::none(), py::int_(lengths.has),
                              needed);
  }
  py::object expected = py::none();
  if (fault.expected != 0) expected = py::str(&fault.expected, 1);
  return types.fault(code, static_cast<int>(fault.from), static_cast<int>(fault.to), expected);
}

py::tuple FaultTuple(std::span<const quenlor::Fault> faults, const LengthsOfKind& lengths) {
  py::tuple tuple(faults.size());
  for (std::size_t i = 0; i < faults.size(); ++i) tuple[i] = FaultObject(faults[i], lengths);
  return tuple;
}

py::str DecodedText(std::string_view utf8) {
  PyObject* text =
      PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), "replace");
  if (text == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(text);
}

// The names of the columns and of a result's fields: the JSON line's, with "number" after
// "input".
std::vector<std::string> FieldNames() {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < quenlor::kFieldCount; ++i) {
    names.emplace_back(quenlor::FieldName(static_cast<Field>(i)));
    if (i == static_cast<std::size_t>(Field::kInput)) names.emplace_back("number");
  }
  return names;
}

// Where a field's value goes in a result's tuple.
constexpr std::size_t SlotOf(Field field) {
  const auto index = static_cast<std::size_t>(field);
  return index == 0 ? 0 : index + 1;
}
constexpr std::size_t kNumberSlot = 1;
constexpr std::size_t kSlotCount = quenlor::kFieldCount + 1;

// A new reference from the C API, or the Python error it set thrown.
py::object Owned(PyObject* object) {
  if (object == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(object);
}

// The six digits of a region code as a Python text.
py::object CodeText(int code) {
  char digits[6];
  for (std::size_t i = sizeof digits; i-- > 0; code /= 10) {
    digits[i] = static_cast<char>('0' + code % 10);
  }
  return Owned(PyUnicode_FromStringAndSize(digits, sizeof digits));
}

// The keys of a region's dict and the names of its statuses, made once: a batch makes a dict for
// every distinct region it meets, thousands of them.
struct RegionWords {
  py::object code = Owned(PyUnicode_InternFromString("code"));
  py::object status = Owned(PyUnicode_InternFromString("status"));
  py::object from = Owned(PyUnicode_InternFromString("from"));
  py::object until = Owned(PyUnicode_InternFromString("until"));
  py::object successors = Owned(PyUnicode_InternFromString("successors"));
  std::array<py::object, 3> statuses;

  RegionWords() {
    for (const quenlor::RegionStatus each :
         {quenlor::RegionStatus::kInUse, quenlor::RegionStatus::kRetired,
          quenlor::RegionStatus::kUnlisted}) {
      const std::string_view name = quenlor::RegionStatusName(each);
      statuses.at(static_cast<std::size_t>(each)) =
          Owned(PyUnicode_FromStringAndSize(name.data(), static_cast<Py_ssize_t>(name.size())));
    }
  }
};

void SetItem(py::dict& dict, const py::object& key, const py::object& value) {
  if (PyDict_SetItem(dict.ptr(), key.ptr(), value.ptr()) != 0) throw py::error_already_set();
}

// A mainland region by today's rules (the place ChinaRegionPlace found for `region_code`), as a
// dict of the JSON line's keys.
py::dict RegionDict(int region_code, std::uint16_t place) {
  static const RegionWords* words = new RegionWords();  // never destroyed: outlives the interpreter
  const quenlor::RegionFacts region = quenlor::ChinaRegionFacts(place);
  py::dict value;
  SetItem(value, words->code, CodeText(region_code));
  SetItem(value, words->status, words->statuses.at(static_cast<std::size_t>(region.status)));
  if (region.from != 0) SetItem(value, words->from, Owned(PyLong_FromLong(region.from)));
  if (region.until != 0) SetItem(value, words->until, Owned(PyLong_FromLong(region.until)));
  py::object successors = Owned(PyList_New(static_cast<Py_ssize_t>(region.successors.size())));
  for (std::size_t i = 0; i < region.successors.size(); ++i) {
    PyList_SET_ITEM(successors.ptr(), static_cast<Py_ssize_t>(i),
                    CodeText(region.successors[i]).release().ptr());
  }
  SetItem(value, words->successors, successors);
  return value;
}

// ---------------------------------------------------------------------------------------------
// One number.

// The fields of one judgement as Python values, in the order of FieldNames; a field the number
// does not have is None (or False for a flag).
class TupleVisitor {
 public:
  TupleVisitor(py::tuple& tuple, const quenlor::Judgement& judgement)
      : tuple_(tuple), judgement_(judgement) {}

  void Text(Field field, std::string_view utf8, quenlor::TextSource) {
    if (field == Field::kInput) return;  // the caller's own text
    tuple_[SlotOf(field)] = DecodedText(utf8);
  }
  void Date(Field field, const quenlor::BirthDate& date) {
    PyObject* value = PyDate_FromDate(date.year, date.month, date.day);
    if (value == nullptr) throw py::error_already_set();
    tuple_[SlotOf(field)] = py::reinterpret_steal<py::object>(value);
  }
  void Bool(Field field, bool value) { tuple_[SlotOf(field)] = py::bool_(value); }
  void Null(Field field) { tuple_[SlotOf(field)] = py::none(); }
  void Region(Field field, int region_code, std::uint16_t place) {
    tuple_[SlotOf(field)] = RegionDict(region_code, place);
  }
  void Faults(Field field, std::span<const quenlor::Fault> faults) {
    tuple_[SlotOf(field)] = FaultTuple(faults, {judgement_.typed_length, judgement_.kind});
  }

 private:
  py::tuple& tuple_;
  const quenlor::Judgement& judgement_;
};

bool IsFlag(Field field) {
  return field == Field::kForeigner || field == Field::kPermit;
}

py::tuple Check(py::handle text, py::handle rules, py::handle today, py::handle lang,
                py::handle compact, py::handle kind) {
  py::object holder;
  const std::string_view utf8 = TextArgument(text, "text", holder);
  const Settings settings = ReadSettings(rules, today, lang, compact, kind);
  char room[quenlor::kLongestCompacted];
  const std::string_view number = Judged(utf8, settings.compact, room);
  std::unique_ptr<char[]> verdict(new char[quenlor::MaxVerdictSize(number.size())]);
  const quenlor::WrittenVerdict written =
      quenlor::WriteVerdict(number, settings.judging, verdict.get(), settings.language);
  py::tuple tuple(kSlotCount);
  for (std::size_t i = 0; i < quenlor::kFieldCount; ++i) {
    const auto field = static_cast<Field>(i);
    tuple[SlotOf(field)] = IsFlag(field) ? py::object(py::bool_(false)) : py::object(py::none());
  }
  tuple[0] = py::reinterpret_borrow<py::object>(text);
  // What was judged is the text as given unless compacting changed it.
  tuple[kNumberSlot] =
      number == utf8 ? py::reinterpret_borrow<py::object>(text) : py::object(DecodedText(number));
  TupleVisitor visitor(tuple, written.judgement);
  quenlor::VisitFields(
      number,
      std::string_view(verdict.get(), static_cast<std::size_t>(written.end - verdict.get())),
      written.judgement, settings.language, visitor);
  return tuple;
}

bool IsValid(py::handle text, py::handle rules, py::handle today, py::handle compact,
             py::handle kind) {
  py::object holder;
  const std::string_view utf8 = TextArgument(text, "text", holder);
  const Judging judging = ReadJudging(rules, today, kind);
  const bool compacting = ReadFlag(compact, "compact", false);
  char room[quenlor::kLongestCompacted];
  quenlor::Judgement judgement;
  quenlor::Judge(Judged(utf8, compacting, room), judging, judgement);
  return judgement.valid;
}

// is_valid(text, *, rules, today, compact, kind) called from Python straight, through the vector
// call protocol: the function most often called one number at a time pays for no wrapper of its own
// and no argument parsing beyond its own names.
PyObject* FastIsValid(PyObject*, PyObject* const* args, Py_ssize_t count, PyObject* names) {
  try {
    const Py_ssize_t positional = PyVectorcall_NARGS(static_cast<std::size_t>(count));
    if (positional != 1) {
      throw py::type_error("is_valid() takes 1 positional argument (text), not " +
                           std::to_string(positional));
    }
    constexpr std::size_t kOptions = 4;
    py::handle options[kOptions] = {Py_None, Py_None, Py_None, Py_None};
    static const char* const kNames[kOptions] = {"rules", "today", "compact", "kind"};
    const Py_ssize_t named = names == nullptr ? 0 : PyTuple_GET_SIZE(names);
    for (Py_ssize_t i = 0; i < named; ++i) {
      PyObject* name = PyTuple_GET_ITEM(names, i);
      std::size_t which = 0;
      while (which < kOptions && PyUnicode_CompareWithASCIIString(name, kNames[which]) != 0) {
        ++which;
      }
      if (which == kOptions) {
        throw py::type_error("is_valid() got an unexpected keyword argument " + ShortRepr(name));
      }
      options[which] = args[positional + i];
    }
    return py::bool_(IsValid(args[0], options[0], options[1], options[2], options[3]))
        .release()
        .ptr();
  } catch (py::error_already_set& error) {
    error.restore();
  } catch (const py::builtin_exception& error) {
    error.set_error();
  } catch (const std::bad_alloc&) {
    PyErr_NoMemory();
  }
  return nullptr;
}

PyMethodDef kFastIsValid = {
    "is_valid", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&FastIsValid)),
    METH_FASTCALL | METH_KEYWORDS,
    "is_valid(text, /, *, rules='current', today=None, compact=False, kind=None)\n--\n\n"
    "Whether `text` is a valid number of any kind, judged as `check` judges it: by today's rules\n"
    "or the classic ones (`rules`), against `today` (a datetime.date or 'YYYY-MM-DD'; by default\n"
    "the local date), compacted first with ``compact=True``, as the kind `kind` (one of KINDS)\n"
    "whatever its length, or by default as its length says. `text` is any str; None stands for\n"
    "an option not given.\n\n"
    "    >>> quenlor.is_valid('A123456789'), quenlor.is_valid('A123456780')\n"
    "    (True, False)\n"};

py::str Compact(py::handle text) {
  py::object holder;
  const std::string_view utf8 = TextArgument(text, "text", holder);
  if (holder) return py::reinterpret_borrow<py::str>(text);  // not UTF-8: kept whole
  std::unique_ptr<char[]> out(new char[std::max<std::size_t>(utf8.size(), 1)]);
  const char* end = quenlor::WriteCompactNumber(utf8, out.get());
  return DecodedText({out.get(), static_cast<std::size_t>(end - out.get())});
}

// ---------------------------------------------------------------------------------------------
// Many numbers: reading them, and running over them in threads.

// Runs `work(first, last, part)` over `count` items in up to `jobs` parts of consecutive items,
// each part on a thread of its own (the first on the calling thread). Parts are no smaller than
// `least` items, so that a small batch is not split.
template <typename Work>
unsigned RunParts(std::size_t count, unsigned jobs, std::size_t least, Work work) {
  const std::size_t most_parts = std::max<std::size_t>(1, count / least);
  const auto parts = static_cast<unsigned>(std::min<std::size_t>(jobs, most_parts));
  const std::size_t size = (count + parts - 1) / std::max(parts, 1U);
  // What a part throws (memory that ran out) is thrown again here, once every part has ended.
  std::vector<std::exception_ptr> errors(parts);
  const auto run = [&](unsigned part) {
    try {
      work(std::min(count, part * size), std::min(count, (part + 1) * size), part);
    } catch (...) {
      errors[part] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  unsigned started = 1;
  try {
    threads.reserve(parts);
    for (; started < parts; ++started) threads.emplace_back(run, started);
  } catch (...) {
    // No more threads to be had: the parts left run on this one.
  }
  for (unsigned part = started; part < parts; ++part) run(part);
  run(0);
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& error : errors) {
    if (error) std::rethrow_exception(error);
  }
  return parts;
}

constexpr std::size_t kLeastPart = 8192;

// A new object array of `count` empty slots (NULL), each to be filled before the array is seen.
py::array EmptyObjects(std::size_t count) {
  return py::array(py::dtype("O"), std::vector<py::ssize_t>{static_cast<py::ssize_t>(count)});
}

// The texts of a call, read from their Python objects (ReadObjects). A missing value
// (None, a float NaN, pandas' NA) has no text.
struct Inputs {
  std::vector<std::string_view> texts;
  std::vector<std::uint8_t> missing;
  std::vector<py::object> holders;  // bytes made for texts with lone surrogates
  // A new object array of the values, which keeps them alive without the interpreter and is the
  // input column of check_many.
  py::array snapshot;
  PyObject** items = nullptr;  // its values
};

bool IsMissing(PyObject* value, PyObject* na) {
  if (value == Py_None || (na != nullptr && value == na)) return true;
  return PyFloat_Check(value) && std::isnan(PyFloat_AS_DOUBLE(value));
}

Inputs ReadObjects(py::handle values, py::handle na, unsigned jobs) {
  Inputs inputs;
  if (py::isinstance<py::array>(values)) {
    // A one-dimensional array of objects, which the package gives as it is. An empty slot, which
    // only C code makes, is read as None.
    const py::array array = py::reinterpret_borrow<py::array>(values);
    const auto count = static_cast<std::size_t>(array.shape(0));
    const char* const base = static_cast<const char*>(array.data());
    inputs.snapshot = EmptyObjects(count);
    inputs.items = static_cast<PyObject**>(inputs.snapshot.mutable_data());
    for (std::size_t i = 0; i < count; ++i) {
      PyObject* value = *reinterpret_cast<PyObject* const*>(base + i * array.strides(0));
      if (value == nullptr) value = Py_None;
      Py_INCREF(value);
      inputs.items[i] = value;
    }
  } else {
    const py::object sequence =
        py::reinterpret_steal<py::object>(PySequence_Fast(values.ptr(), "values"));
    if (!sequence) throw py::error_already_set();
    const auto count = static_cast<std::size_t>(PySequence_Fast_GET_SIZE(sequence.ptr()));
    PyObject* const* const given = PySequence_Fast_ITEMS(sequence.ptr());
    inputs.snapshot = EmptyObjects(count);
    inputs.items = static_cast<PyObject**>(inputs.snapshot.mutable_data());
    for (std::size_t i = 0; i < count; ++i) {
      Py_INCREF(given[i]);
      inputs.items[i] = given[i];
    }
  }
  const auto count = static_cast<Py_ssize_t>(inputs.snapshot.shape(0));
  inputs.texts.resize(static_cast<std::size_t>(count));
  inputs.missing.resize(static_cast<std::size_t>(count));
  PyObject* const na_value = na.is_none() ? nullptr : na.ptr();
  // Texts of ASCII alone, as numbers nearly always are, and the commonest missing values are read
  // without the interpreter, over threads: a str does not change, and the snapshot keeps each
  // alive. The others (a text of other characters, whose UTF-8 Python may have to make; a value of
  // another type) are marked 2 and read after, in order, with the interpreter held, so that the
  // first value of a wrong type is the one named.
  constexpr std::uint8_t kLater = 2;
  PyObject* const* const items = inputs.items;
  {
    py::gil_scoped_release unlocked;
    RunParts(static_cast<std::size_t>(count), jobs, kLeastPart,
             [&](std::size_t first, std::size_t last, unsigned) {
               for (std::size_t at = first; at < last; ++at) {
                 PyObject* value = items[at];
                 if (PyUnicode_CheckExact(value) && PyUnicode_IS_COMPACT_ASCII(value)) {
                   inputs.texts[at] = {static_cast<const char*>(PyUnicode_DATA(value)),
                                       static_cast<std::size_t>(PyUnicode_GET_LENGTH(value))};
                 } else if (value == Py_None || (na_value != nullptr && value == na_value) ||
                            (PyFloat_CheckExact(value) && std::isnan(PyFloat_AS_DOUBLE(value)))) {
                   inputs.missing[at] = 1;
                 } else {
                   inputs.missing[at] = kLater;
                 }
               }
             });
  }
  for (Py_ssize_t i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (inputs.missing[at] != kLater) continue;
    inputs.missing[at] = 0;
    PyObject* value = items[at];
    if (PyUnicode_Check(value)) {
      py::object holder;
      inputs.texts[at] = Utf8Of(value, holder);
      if (holder) inputs.holders.push_back(std::move(holder));
    } else if (IsMissing(value, na_value)) {
      inputs.missing[at] = 1;
    } else {
      throw py::type_error("values[" + std::to_string(i) + "] must be a str or None, not " +
                           TypeName(value));
    }
  }
  return inputs;
}

// The UTF-8 of the numbers of a numpy array of str (UCS-4, fixed width, padded with NULs): the
// texts it holds, without the padding. Lone surrogates are written as "surrogatepass" writes them.
char* Ucs4ToUtf8(const char32_t* units, std::size_t count, char* out) {
  while (count > 0 && units[count - 1] == 0) --count;
  for (std::size_t i = 0; i < count; ++i) {
    const char32_t c = units[i];
    if (c < 0x80) {
      *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
      *out++ = static_cast<char>(0xC0 | (c >> 6));
      *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      *out++ = static_cast<char>(0xE0 | (c >> 12));
      *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      const char32_t v = std::min<char32_t>(c, 0x10FFFF);
      *out++ = static_cast<char>(0xF0 | (v >> 18));
      *out++ = static_cast<char>(0x80 | ((v >> 12) & 0x3F));
      *out++ = static_cast<char>(0x80 | ((v >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (v & 0x3F));
    }
  }
  return out;
}

// Whether each value is valid: 1, 0, or -1 for a missing one. `values` is a sequence of str or
// missing values, or a one-dimensional numpy array of str (`fixed`).
py::array_t<std::int8_t> ValidMany(py::handle values, bool fixed, py::handle na, py::handle rules,
                                   py::handle today, py::handle compact, py::handle kind,
                                   py::handle jobs) {
  const Judging judging = ReadJudging(rules, today, kind);
  const bool compacting = ReadFlag(compact, "compact", false);
  const unsigned job_count = ReadJobs(jobs);
  const auto judge = [&](std::string_view text, char* room) {
    quenlor::Judgement judgement;
    quenlor::Judge(Judged(text, compacting, room), judging, judgement);
    return static_cast<std::int8_t>(judgement.valid ? 1 : 0);
  };
  if (fixed) {
    const py::buffer_info buffer = py::reinterpret_borrow<py::buffer>(values).request();
    const auto count = static_cast<std::size_t>(buffer.shape.at(0));
    const auto width = static_cast<std::size_t>(buffer.itemsize) / sizeof(char32_t);
    const auto stride = static_cast<std::size_t>(buffer.strides.at(0));
    py::array_t<std::int8_t> result(static_cast<py::ssize_t>(count));
    std::int8_t* const out = result.mutable_data();
    const char* const base = static_cast<const char*>(buffer.ptr);
    {
      py::gil_scoped_release unlocked;
      RunParts(count, job_count, kLeastPart, [&](std::size_t first, std::size_t last, unsigned) {
        std::unique_ptr<char[]> utf8(new char[4 * width + 1]);
        char room[quenlor::kLongestCompacted];
        for (std::size_t i = first; i < last; ++i) {
          const auto* units = reinterpret_cast<const char32_t*>(base + i * stride);
          const char* end = Ucs4ToUtf8(units, width, utf8.get());
          out[i] = judge({utf8.get(), static_cast<std::size_t>(end - utf8.get())}, room);
        }
      });
    }
    return result;
  }
  const Inputs inputs = ReadObjects(values, na, job_count);
  const std::size_t count = inputs.texts.size();
  py::array_t<std::int8_t> result(static_cast<py::ssize_t>(count));
  std::int8_t* const out = result.mutable_data();
  {
    py::gil_scoped_release unlocked;
    RunParts(count, job_count, kLeastPart, [&](std::size_t first, std::size_t last, unsigned) {
      char room[quenlor::kLongestCompacted];
      for (std::size_t i = first; i < last; ++i) {
        out[i] = inputs.missing[i] ? std::int8_t{-1} : judge(inputs.texts[i], room);
      }
    });
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Many numbers as columns.

// A growable byte area that does not clear what it gains. It grows with realloc, which moves a
// large area by remapping its pages rather than copying them.
class Bytes {
 public:
  Bytes() = default;
  Bytes(const Bytes&) = delete;
  Bytes& operator=(const Bytes&) = delete;
  Bytes(Bytes&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  Bytes& operator=(Bytes&&) = delete;
  ~Bytes() { std::free(data_); }

  char* Reserve(std::size_t count) {
    if (size_ + count > capacity_) {
      const std::size_t capacity = std::max({2 * capacity_, size_ + count, std::size_t{1} << 16});
      void* grown = std::realloc(data_, capacity);
      if (grown == nullptr) throw std::bad_alloc();
      data_ = static_cast<char*>(grown);
      capacity_ = capacity;
    }
    return data_ + size_;
  }
  void EndAt(const char* end) { size_ = static_cast<std::size_t>(end - data_); }
  void Clear() { size_ = 0; }
  std::size_t capacity() const { return capacity_; }
  const char* data() const { return data_; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// A hash mixed eight bytes at a time.
std::uint64_t HashBytes(std::string_view text) {
  std::uint64_t hash = text.size() * 0x9E3779B97F4A7C15ULL;
  std::size_t at = 0;
  const auto mix = [&](std::uint64_t word) {
    hash = (hash ^ word) * 0xBF58476D1CE4E5B9ULL;
    hash ^= hash >> 31;
  };
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    mix(word);
  }
  if (at < text.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, text.size() - at);
    mix(word);
  }
  return hash ^ (hash >> 29);
}

// The distinct texts of one column in one thread, each numbered in the order first seen.
class Interner {
 public:
  std::int32_t Id(std::string_view text) {
    if (last_ >= 0 && Same(keys_[static_cast<std::size_t>(last_)], text)) return last_;
    if (4 * (keys_.size() + 1) > 3 * slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    const auto hash = static_cast<std::uint32_t>(Hash(text));
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      Slot& entry = slots_[slot];
      if (entry.id < 0) {
        entry = {hash, last_ = static_cast<std::int32_t>(keys_.size())};
        keys_.emplace_back(text);
        return last_;
      }
      // The hash tells most texts apart without reading them.
      if (entry.hash == hash && Same(keys_[static_cast<std::size_t>(entry.id)], text)) {
        return last_ = entry.id;
      }
    }
  }

  const std::vector<std::string>& keys() const { return keys_; }

 private:
  struct Slot {
    std::uint32_t hash;
    std::int32_t id;
  };

  // Equality of two texts, the short ones (the engine's words) compared as two words each.
  static bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.size() > 16) return std::memcmp(a.data(), b.data(), a.size()) == 0;
    if (a.size() >= 8) {
      return Word(a.data()) == Word(b.data()) &&
             Word(a.data() + a.size() - 8) == Word(b.data() + b.size() - 8);
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

  static std::uint64_t Word(const char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }

  static std::uint64_t Hash(std::string_view text) { return HashBytes(text); }

  void Grow() {
    std::vector<Slot> slots(std::max<std::size_t>(64, 2 * slots_.size()), Slot{0, -1});
    const std::size_t mask = slots.size() - 1;
    for (std::size_t id = 0; id < keys_.size(); ++id) {
      const auto hash = static_cast<std::uint32_t>(Hash(keys_[id]));
      std::size_t slot = hash & mask;
      while (slots[slot].id >= 0) slot = (slot + 1) & mask;
      slots[slot] = {hash, static_cast<std::int32_t>(id)};
    }
    slots_ = std::move(slots);
  }

  std::vector<std::string> keys_;
  std::vector<Slot> slots_;
  std::int32_t last_ = -1;
};

// How a column holds its values.
enum class ColumnType : std::uint8_t {
  kInput,     // the values as given
  kWords,     // the engine's words: a code a row into the column's distinct texts
  kSentence,  // a text of its own a row: the verdict, the upgraded number, the compacted number
  kFlag,      // 1, 0 or -1 (missing) a row
  kDay,       // a day number since 1970-01-01 a row, INT64_MIN for none
  kFaults,    // a code a row into the distinct lists of faults
  kRegion,    // a code a row into the distinct regions (a code and the place it names)
};

constexpr ColumnType ColumnTypeOf(std::size_t slot) {
  if (slot == 0) return ColumnType::kInput;
  if (slot == kNumberSlot) return ColumnType::kSentence;
  switch (static_cast<Field>(slot - 1)) {
    case Field::kVerdict:
    case Field::kUpgraded:
      return ColumnType::kSentence;
    case Field::kValid:
    case Field::kForeigner:
    case Field::kPermit:
      return ColumnType::kFlag;
    case Field::kBirthDate:
      return ColumnType::kDay;
    case Field::kFaults:
      return ColumnType::kFaults;
    case Field::kRegion:
      return ColumnType::kRegion;
    default:
      return ColumnType::kWords;
  }
}

// Days from 1970-01-01 to a day of the proleptic Gregorian calendar.
constexpr std::int64_t DaysFromCivil(int year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int year_of_era = year - era * 400;
  const int day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return static_cast<std::int64_t>(era) * 146097 + day_of_era - 719468;
}

constexpr std::int64_t kNoDay = INT64_MIN;

// A sentence of one row: where its bytes lie in its thread's area, and what a Python text of it
// needs (its length in code points and its widest code point).
struct Sentence {
  std::size_t row;
  std::size_t at;
  std::uint32_t bytes = 0;
  std::uint32_t length = 0;
  std::uint32_t widest = 0;
  // The index of an earlier sentence of the same thread and column with the same words, whose
  // Python text this row shares; -1 for a sentence of its own.
  std::int32_t same = -1;
};

// The verdicts of one thread that do not name their number, each told apart from those before it:
// many of them (those of invalid numbers in Traditional Chinese) come again and again, and a
// Python text made once for all of them is made with the interpreter held once.
class SameSentences {
 public:
  void Clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{0, -1});
    count_ = 0;
  }

  // The index in `sentences` of an earlier sentence of `utf8`'s bytes, held in `bytes`; or -1,
  // after noting `utf8` as the sentence of index `index`.
  std::int32_t Find(std::string_view utf8, std::int32_t index,
                    const std::vector<Sentence>& sentences, const char* bytes) {
    if (4 * (count_ + 1) > 3 * slots_.size()) Grow();
    const auto hash = static_cast<std::uint32_t>(HashBytes(utf8));
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      Slot& entry = slots_[slot];
      if (entry.index < 0) {
        entry = {hash, index};
        ++count_;
        return -1;
      }
      if (entry.hash != hash) continue;
      const Sentence& earlier = sentences[static_cast<std::size_t>(entry.index)];
      if (earlier.bytes == utf8.size() &&
          std::memcmp(bytes + earlier.at, utf8.data(), utf8.size()) == 0) {
        return entry.index;
      }
    }
  }

 private:
  struct Slot {
    std::uint32_t hash;
    std::int32_t index;
  };

  void Grow() {
    std::vector<Slot> slots(std::max<std::size_t>(1024, 2 * slots_.size()), Slot{0, -1});
    const std::size_t mask = slots.size() - 1;
    for (const Slot& entry : slots_) {
      if (entry.index < 0) continue;
      std::size_t slot = entry.hash & mask;
      while (slots[slot].index >= 0) slot = (slot + 1) & mask;
      slots[slot] = entry;
    }
    slots_ = std::move(slots);
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

// Measures well-formed UTF-8 as PyUnicode_New needs it: its code points, counted as the bytes
// that do not continue a sequence, and the class of its widest one, which its highest lead byte
// tells (0xC4 and above lead to U+0100 and above): 0x7F, 0xFF, 0xFFFF or 0x10FFFF.
void Measure(std::string_view utf8, Sentence& sentence) {
  std::uint32_t length = 0;
  unsigned highest = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    length += (byte & 0xC0U) != 0x80U ? 1 : 0;
    highest = std::max<unsigned>(highest, byte);
  }
  sentence.length = length;
  sentence.widest = highest < 0x80   ? 0x7F
                    : highest < 0xC4 ? 0xFF
                    : highest < 0xF0 ? 0xFFFF
                                     : 0x10FFFF;
}

// Decodes well-formed UTF-8 into a new Python text's code units.
template <typename Unit>
void Decode(std::string_view utf8, Unit* out) {
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const auto next = [&](std::size_t k) {
      return static_cast<char32_t>(static_cast<unsigned char>(utf8[i + k]) & 0x3FU);
    };
    char32_t c = lead;
    if (lead >= 0xF0) {
      c = (static_cast<char32_t>(lead & 0x07U) << 18) | (next(1) << 12) | (next(2) << 6) | next(3);
      i += 4;
    } else if (lead >= 0xE0) {
      c = (static_cast<char32_t>(lead & 0x0FU) << 12) | (next(1) << 6) | next(2);
      i += 3;
    } else if (lead >= 0xC0) {
      c = (static_cast<char32_t>(lead & 0x1FU) << 6) | next(1);
      i += 2;
    } else {
      ++i;
    }
    *out++ = static_cast<Unit>(c);
  }
}

// One column under construction.
struct Column {
  ColumnType type;
  py::array codes;  // kWords, kFaults: int32; kFlag: int8; kDay: int64
  void* data = nullptr;
  py::array objects;  // kSentence: the values as Python objects, where `present`
  bool present = false;
};

// The work of one thread.
struct Part {
  std::size_t first = 0;
  std::size_t last = 0;
  Bytes bytes;
  std::vector<Interner> words;  // by slot
  Interner faults;
  std::vector<std::vector<Sentence>> sentences;  // by slot, in the order of their rows
  SameSentences same_verdicts;
  std::vector<std::vector<std::int32_t>> remap;  // by slot: thread's code -> column's code

  void Reset() {
    first = last = 0;
    bytes.Clear();
    same_verdicts.Clear();
    words.assign(kSlotCount, Interner());
    faults = Interner();
    sentences.resize(kSlotCount);
    for (std::vector<Sentence>& each : sentences) each.clear();
    remap.assign(kSlotCount, {});
  }
};

// The parts of the calls before, kept so that the next call does not map and fault in its areas
// again; a part whose bytes grew beyond kKeptBytes is let go.
class PartPool {
 public:
  static constexpr std::size_t kKeptBytes = std::size_t{256} << 20;

  std::vector<std::unique_ptr<Part>> Take(std::size_t count) {
    std::vector<std::unique_ptr<Part>> parts;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      while (parts.size() < count && !kept_.empty()) {
        parts.push_back(std::move(kept_.back()));
        kept_.pop_back();
      }
    }
    while (parts.size() < count) parts.push_back(std::make_unique<Part>());
    for (const std::unique_ptr<Part>& part : parts) part->Reset();
    return parts;
  }

  void Give(std::vector<std::unique_ptr<Part>>& parts) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (std::unique_ptr<Part>& part : parts) {
      if (part->bytes.capacity() <= kKeptBytes && kept_.size() < kMostJobs) {
        kept_.push_back(std::move(part));
      }
    }
    parts.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<Part>> kept_;
};

PartPool& Pool() {
  static PartPool* pool = new PartPool();  // never destroyed: threads may outlive statics
  return *pool;
}

// The parts of one call, taken from the pool and given back however the call ends.
class Parts {
 public:
  explicit Parts(std::size_t count) : owned_(Pool().Take(count)) {
    for (const std::unique_ptr<Part>& part : owned_) parts_.emplace_back(*part);
  }
  ~Parts() { Pool().Give(owned_); }
  Parts(const Parts&) = delete;
  Parts& operator=(const Parts&) = delete;

  Part& operator[](std::size_t index) { return parts_[index]; }
  std::size_t size() const { return parts_.size(); }
  void KeepFirst(std::size_t count) { parts_.resize(std::min(count, parts_.size()), parts_[0]); }
  auto begin() { return parts_.begin(); }
  auto end() { return parts_.end(); }

 private:
  std::vector<std::unique_ptr<Part>> owned_;
  std::vector<std::reference_wrapper<Part>> parts_;
};

// The size of the key of a text checked as one kind whose length the kind has not: its one fault,
// the length it has and the kind (ColumnVisitor::Faults). No list of whole faults has this size.
constexpr std::size_t kLengthOfKindKey = 4 + sizeof(std::uint32_t) + 1;
static_assert(kLengthOfKindKey % 4 != 0);

// Writes one judgement's fields into the columns, in its thread.
class ColumnVisitor {
 public:
  ColumnVisitor(std::vector<Column>& columns, Part& part) : columns_(columns), part_(part) {}

  void Row(std::size_t row) { row_ = row; }

  void Text(Field field, std::string_view utf8, quenlor::TextSource) {
    const std::size_t slot = SlotOf(field);
    Column& column = columns_[slot];
    switch (column.type) {
      case ColumnType::kWords:
        static_cast<std::int32_t*>(column.data)[row_] = part_.words[slot].Id(utf8);
        break;
      case ColumnType::kSentence:
        Keep(slot, utf8);
        break;
      default:
        break;
    }
  }
  void Date(Field field, const quenlor::BirthDate& date) {
    static_cast<std::int64_t*>(columns_[SlotOf(field)].data)[row_] =
        DaysFromCivil(date.year, date.month, date.day);
  }
  void Bool(Field field, bool value) {
    Column& column = columns_[SlotOf(field)];
    if (column.type == ColumnType::kFlag) {
      static_cast<std::int8_t*>(column.data)[row_] = value ? 1 : 0;
    }
  }
  void Null(Field) {}  // the column's default
  // The code's six digits and the place's two bytes, a key of the column's distinct regions.
  void Region(Field field, int region_code, std::uint16_t place) {
    char key[8];
    std::snprintf(key, 7, "%06d", region_code);
    key[6] = static_cast<char>(place & 0xFF);
    key[7] = static_cast<char>(place >> 8);
    const std::size_t slot = SlotOf(field);
    static_cast<std::int32_t*>(columns_[slot].data)[row_] = part_.words[slot].Id({key, 8});
  }
  // Four bytes a fault (code, positions, expected character): a key of the column's distinct
  // lists of faults. The length fault of a text checked as one kind, its only fault, has the
  // length the text has and the kind after them (FaultsOfKey).
  void Faults(Field field, std::span<const quenlor::Fault> faults) {
    char key[4 * quenlor::kMaxFaults];
    static_assert(sizeof key >= kLengthOfKindKey);
    std::size_t size = 0;
    for (const quenlor::Fault& fault : faults) {
      key[size++] = static_cast<char>(fault.code);
      key[size++] = static_cast<char>(fault.from);
      key[size++] = static_cast<char>(fault.to);
      key[size++] = fault.expected;
    }
    if (faults.size() == 1 && faults[0].code == quenlor::FaultCode::kLength && judgement_->kind) {
      std::memcpy(key + size, &judgement_->typed_length, sizeof judgement_->typed_length);
      key[size + sizeof judgement_->typed_length] = static_cast<char>(*judgement_->kind);
      size = kLengthOfKindKey;
    }
    static_cast<std::int32_t*>(columns_[SlotOf(field)].data)[row_] = part_.faults.Id({key, size});
  }

  // The judgement whose fields are visited next, of `number`.
  void Of(const quenlor::Judgement& judgement, std::string_view number) {
    judgement_ = &judgement;
    number_ = number;
  }

  void Number(std::string_view number) { Keep(kNumberSlot, number); }

 private:
  void Keep(std::size_t slot, std::string_view utf8) {
    std::vector<Sentence>& sentences = part_.sentences[slot];
    // A verdict that names the number is the only one of its words (but for a number given
    // twice): only the others are looked up, which keeps the table of them small.
    if (slot == SlotOf(Field::kVerdict) && utf8.find(number_) == std::string_view::npos) {
      const auto index = static_cast<std::int32_t>(sentences.size());
      const std::int32_t same =
          part_.same_verdicts.Find(utf8, index, sentences, part_.bytes.data());
      if (same >= 0) {
        const Sentence earlier = sentences[static_cast<std::size_t>(same)];
        Sentence& sentence = sentences.emplace_back(earlier);
        sentence.row = row_;
        sentence.same = same;
        return;
      }
    }
    char* at = part_.bytes.Reserve(utf8.size());
    std::memcpy(at, utf8.data(), utf8.size());
    Sentence& sentence = sentences.emplace_back();
    sentence.row = row_;
    sentence.at = static_cast<std::size_t>(at - part_.bytes.data());
    sentence.bytes = static_cast<std::uint32_t>(utf8.size());
    part_.bytes.EndAt(at + utf8.size());
    Measure(utf8, sentence);
  }

  std::vector<Column>& columns_;
  Part& part_;
  std::size_t row_ = 0;
  const quenlor::Judgement* judgement_ = nullptr;
  std::string_view number_;
};

// Holds off the cyclic garbage collector while a batch makes its objects with the interpreter
// held, and lets it run again as it was: thousands of new dicts, lists and tuples would each time
// set off collections that walk every object the program holds, though none of them can be part
// of a cycle.
class GcPause {
 public:
  GcPause() : was_enabled_(PyGC_Disable() != 0) {}
  ~GcPause() {
    if (was_enabled_) PyGC_Enable();
  }
  GcPause(const GcPause&) = delete;
  GcPause& operator=(const GcPause&) = delete;

 private:
  bool was_enabled_;
};

py::array NewObjects(std::size_t count) {
  // Kept for the life of the process: the interpreter may be gone when statics are destroyed.
  static const py::handle empty = py::object(py::module_::import("numpy").attr("empty")).release();
  return empty(count, "object");
}

template <typename T>
py::array NewFilled(std::size_t count, T value) {
  py::array_t<T> array(static_cast<py::ssize_t>(count));
  std::fill_n(array.mutable_data(), count, value);
  return array;
}

// Replaces the None at `slot` of an object array with `value` (a new reference).
void Put(py::array& objects, std::size_t row, PyObject* value) {
  PyObject** slot = static_cast<PyObject**>(objects.mutable_data()) + row;
  Py_DECREF(*slot);
  *slot = value;
}

// The faults that a key of ColumnVisitor::Faults stands for, as a new reference to a tuple.
PyObject* FaultsOfKey(std::string_view key) {
  std::vector<quenlor::Fault> faults;
  LengthsOfKind lengths;
  if (key.size() == kLengthOfKindKey) {
    std::memcpy(&lengths.has, key.data() + 4, sizeof lengths.has);
    lengths.kind = static_cast<quenlor::NumberKind>(key[4 + sizeof lengths.has]);
    key = key.substr(0, 4);
  }
  for (std::size_t at = 0; at + 4 <= key.size(); at += 4) {
    faults.push_back({static_cast<quenlor::FaultCode>(key[at]),
                      static_cast<std::uint8_t>(key[at + 1]),
                      static_cast<std::uint8_t>(key[at + 2]), key[at + 3]});
  }
  return FaultTuple(faults, lengths).release().ptr();
}

// A new object array whose row i is objects[codes[i]], or None for a code below 0, filled without
// the interpreter over threads: each thread counts how often it wrote each object, and the counts
// are added to the objects' references once every thread has ended, before the array is seen.
py::array ObjectsByCode(const std::int32_t* codes, std::size_t count,
                        std::span<PyObject* const> objects, unsigned jobs) {
  py::array array = EmptyObjects(count);
  PyObject** const out = static_cast<PyObject**>(array.mutable_data());
  std::vector<std::vector<Py_ssize_t>> uses(std::max(1U, jobs));  // by part; the last for None
  try {
    py::gil_scoped_release unlocked;
    // Parts of at least as many rows as there are objects, so that counting costs no more than
    // the rows do.
    RunParts(count, jobs, std::max(kLeastPart, objects.size()),
             [&](std::size_t first, std::size_t last, unsigned part) {
               std::vector<Py_ssize_t>& used = uses[part];
               used.assign(objects.size() + 1, 0);
               for (std::size_t row = first; row < last; ++row) {
                 const std::int32_t code = codes[row];
                 const std::size_t which =
                     code < 0 ? objects.size() : static_cast<std::size_t>(code);
                 out[row] = which == objects.size() ? Py_None : objects[which];
                 ++used[which];
               }
             });
  } catch (...) {
    // Memory ran out for some part's counts: no reference is taken, and none is left to give up.
    std::fill_n(out, count, nullptr);
    throw;
  }
  for (const std::vector<Py_ssize_t>& used : uses) {
    for (std::size_t which = 0; which < used.size(); ++which) {
      if (used[which] == 0) continue;
      PyObject* const object = which == objects.size() ? Py_None : objects[which];
      Py_SET_REFCNT(object, Py_REFCNT(object) + used[which]);
    }
  }
  return array;
}

// Which rows of check_many have their verdict: every row, those of numbers not valid (why each is
// not), or none.
enum class Verdicts : std::uint8_t { kAll, kInvalid, kNone };

Verdicts ReadVerdicts(py::handle verdicts) {
  if (verdicts.is_none()) return Verdicts::kAll;
  if (PyBool_Check(verdicts.ptr())) {
    return verdicts.ptr() == Py_True ? Verdicts::kAll : Verdicts::kNone;
  }
  if (!PyUnicode_Check(verdicts.ptr())) WrongType("verdicts", "a bool or 'invalid'", verdicts);
  py::object holder;
  if (Utf8Of(verdicts.ptr(), holder) == "invalid") return Verdicts::kInvalid;
  throw py::value_error("verdicts must be True, False or 'invalid', not " + ShortRepr(verdicts));
}

// The columns of the judgements of `values`, one (name, kind, data...) tuple a column:
//   ("input", "objects", array)           the values as given
//   (name, "words", codes, texts)         int32 codes into a list of distinct texts, -1 for none
//                                         (for a frame's categorical columns; else as objects)
//   (name, "objects", array)              one Python object a row, None for none
//   (name, "flags", codes)                int8 1, 0, or -1 for none
//   (name, "days", days)                  int64 days since 1970-01-01, INT64_MIN for none
// The distinct texts of a column are sorted, so that the columns are the same however the rows
// were split over threads. A row's words, faults and region are the column's one object for
// them, shared by every row that has them.
py::list CheckMany(py::handle values, py::handle na, py::handle rules, py::handle today,
                   py::handle lang, py::handle compact, py::handle kind, py::handle verdicts,
                   py::handle jobs, bool as_frame) {
  const Settings settings = ReadSettings(rules, today, lang, compact, kind);
  const Verdicts verdicts_asked = ReadVerdicts(verdicts);
  const bool worded = verdicts_asked != Verdicts::kNone;
  const unsigned job_count = ReadJobs(jobs);
  const Inputs inputs = ReadObjects(values, na, job_count);
  const std::size_t count = inputs.texts.size();
  const std::vector<std::string> names = FieldNames();

  std::vector<Column> columns(kSlotCount);
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    Column& column = columns[slot];
    column.type = ColumnTypeOf(slot);
    switch (column.type) {
      case ColumnType::kWords:
      case ColumnType::kFaults:
      case ColumnType::kRegion:
        column.codes = NewFilled<std::int32_t>(count, -1);
        break;
      case ColumnType::kFlag:
        column.codes = NewFilled<std::int8_t>(count, -1);
        break;
      case ColumnType::kDay:
        column.codes = NewFilled<std::int64_t>(count, kNoDay);
        break;
      case ColumnType::kSentence:
      case ColumnType::kInput:
        break;
    }
    if (column.codes) column.data = column.codes.mutable_data();
  }
  const bool has_number = settings.compact;
  std::vector<std::uint8_t> number_is_input(count, 1);

  Parts parts(std::max(1U, job_count));
  const auto flag = [&](Field field) {
    return static_cast<std::int8_t*>(columns[SlotOf(field)].data);
  };
  // Judging and wording, without the interpreter.
  unsigned part_count = 0;
  {
    py::gil_scoped_release unlocked;
    part_count = RunParts(
        count, job_count, kLeastPart / 4, [&](std::size_t first, std::size_t last, unsigned index) {
          Part& part = parts[index];
          part.first = first;
          part.last = last;
          if (worded) part.sentences[SlotOf(Field::kVerdict)].reserve(last - first);
          ColumnVisitor visitor(columns, part);
          char room[quenlor::kLongestCompacted];
          std::vector<char> verdict(quenlor::kMaxNumberVerdictSize);
          for (std::size_t row = first; row < last; ++row) {
            if (inputs.missing[row]) continue;
            const std::string_view text = inputs.texts[row];
            const std::string_view number = Judged(text, settings.compact, room);
            visitor.Row(row);
            for (const Field field : {Field::kForeigner, Field::kPermit}) flag(field)[row] = 0;
            quenlor::Judgement judgement;
            std::string_view sentence;
            if (worded) {
              const std::size_t size = quenlor::MaxVerdictSize(number.size());
              if (verdict.size() < size) verdict.resize(size);
              const quenlor::WrittenVerdict written = quenlor::WriteVerdict(
                  number, settings.judging, verdict.data(), settings.language);
              judgement = written.judgement;
              sentence = {verdict.data(), static_cast<std::size_t>(written.end - verdict.data())};
            } else {
              quenlor::Judge(number, settings.judging, judgement);
            }
            if (has_number && number.data() != text.data() && number != text) {
              number_is_input[row] = 0;
              visitor.Number(number);
            }
            visitor.Of(judgement, number);
            quenlor::VisitHeadFields(judgement, settings.language, visitor);
            if (worded && !(judgement.valid && verdicts_asked == Verdicts::kInvalid)) {
              visitor.Text(Field::kVerdict, sentence, quenlor::TextSource::kOwn);
            }
            quenlor::VisitFactFields(judgement, visitor);
          }
        });
  }
  parts.KeepFirst(part_count);

  // The distinct texts of each column as Python texts, and each thread's codes for them.
  py::list result;
  std::optional<GcPause> pause(std::in_place);
  std::vector<py::object> word_lists(kSlotCount);
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    Column& column = columns[slot];
    if (column.type != ColumnType::kWords && column.type != ColumnType::kFaults &&
        column.type != ColumnType::kRegion) {
      continue;
    }
    // The parts' words, each counted once, then sorted: each thread's code becomes the code of
    // the column, the sorted word's place.
    Interner merged;
    for (Part& part : parts) {
      const Interner& interner =
          column.type == ColumnType::kFaults ? part.faults : part.words[slot];
      part.remap.resize(kSlotCount);
      std::vector<std::int32_t>& remap = part.remap[slot];
      remap.clear();
      for (const std::string& key : interner.keys()) remap.push_back(merged.Id(key));
    }
    const std::vector<std::string>& distinct_unsorted = merged.keys();
    std::vector<std::int32_t> order(distinct_unsorted.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::int32_t>(i);
    std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
      return distinct_unsorted[static_cast<std::size_t>(a)] <
             distinct_unsorted[static_cast<std::size_t>(b)];
    });
    std::vector<std::int32_t> place_of(order.size());
    std::vector<std::string_view> distinct(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      place_of[static_cast<std::size_t>(order[i])] = static_cast<std::int32_t>(i);
      distinct[i] = distinct_unsorted[static_cast<std::size_t>(order[i])];
    }
    for (Part& part : parts) {
      for (std::int32_t& code : part.remap[slot]) code = place_of[static_cast<std::size_t>(code)];
    }
    if (column.type == ColumnType::kWords) {
      py::list texts;
      for (const std::string_view text : distinct) texts.append(DecodedText(text));
      word_lists[slot] = texts;
    } else if (column.type == ColumnType::kRegion) {
      py::array regions = NewObjects(distinct.size());
      for (std::size_t i = 0; i < distinct.size(); ++i) {
        const std::string_view key = distinct[i];
        const auto place = static_cast<std::uint16_t>(static_cast<unsigned char>(key[6]) |
                                                      static_cast<unsigned char>(key[7]) << 8);
        int code = 0;
        for (std::size_t digit = 0; digit < 6; ++digit) code = code * 10 + (key[digit] - '0');
        Put(regions, i, RegionDict(code, place).release().ptr());
      }
      word_lists[slot] = regions;
    } else {
      py::array lists = NewObjects(distinct.size());
      for (std::size_t i = 0; i < distinct.size(); ++i) Put(lists, i, FaultsOfKey(distinct[i]));
      word_lists[slot] = lists;
    }
  }
  // An empty Python text for each sentence, filled below.
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    Column& column = columns[slot];
    if (column.type != ColumnType::kSentence) continue;
    if (slot == kNumberSlot && !has_number) continue;
    if (slot == SlotOf(Field::kVerdict) && !worded) continue;
    column.objects = EmptyObjects(count);
    column.present = true;
    PyObject** const objects = static_cast<PyObject**>(column.objects.mutable_data());
    if (slot == kNumberSlot) {
      for (std::size_t row = 0; row < count; ++row) {
        if (inputs.missing[row] || !number_is_input[row]) continue;
        PyObject* input = inputs.items[row];
        Py_INCREF(input);
        objects[row] = input;
      }
    }
    for (const Part& part : parts) {
      for (const Sentence& sentence : part.sentences[slot]) {
        if (sentence.same >= 0) {
          PyObject* const text =
              objects[part.sentences[slot][static_cast<std::size_t>(sentence.same)].row];
          Py_INCREF(text);
          objects[sentence.row] = text;
          continue;
        }
        const Py_UCS4 widest = sentence.widest < 0x80      ? 0x7F
                               : sentence.widest < 0x100   ? 0xFF
                               : sentence.widest < 0x10000 ? 0xFFFF
                                                           : 0x10FFFF;
        PyObject* text = PyUnicode_New(sentence.length, widest);
        if (text == nullptr) throw py::error_already_set();
        objects[sentence.row] = text;
      }
    }
    // The rows without a text of their own: None.
    Py_ssize_t nones = 0;
    for (std::size_t row = 0; row < count; ++row) {
      if (objects[row] == nullptr) {
        objects[row] = Py_None;
        ++nones;
      }
    }
    Py_SET_REFCNT(Py_None, Py_REFCNT(Py_None) + nones);
  }
  // Codes made the column's, and the sentences decoded, without the interpreter (and with the
  // collector as it was, which other threads may use meanwhile).
  pause.reset();
  {
    py::gil_scoped_release unlocked;
    const auto finish = [&](const Part& part) {
      for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        Column& column = columns[slot];
        if (column.type == ColumnType::kWords || column.type == ColumnType::kFaults ||
            column.type == ColumnType::kRegion) {
          auto* codes = static_cast<std::int32_t*>(column.data);
          const std::vector<std::int32_t>& remap = part.remap[slot];
          for (std::size_t row = part.first; row < part.last; ++row) {
            if (codes[row] >= 0) codes[row] = remap[static_cast<std::size_t>(codes[row])];
          }
        } else if (column.type == ColumnType::kSentence && column.present) {
          auto* const objects = static_cast<PyObject**>(column.objects.mutable_data());
          for (const Sentence& sentence : part.sentences[slot]) {
            if (sentence.same >= 0) continue;  // the earlier sentence's text, filled once
            const std::string_view utf8(part.bytes.data() + sentence.at, sentence.bytes);
            PyObject* text = objects[sentence.row];
            switch (PyUnicode_KIND(text)) {
              case PyUnicode_1BYTE_KIND:
                if (sentence.widest < 0x80) {
                  std::memcpy(PyUnicode_DATA(text), utf8.data(), utf8.size());
                } else {
                  Decode(utf8, static_cast<Py_UCS1*>(PyUnicode_DATA(text)));
                }
                break;
              case PyUnicode_2BYTE_KIND:
                Decode(utf8, static_cast<Py_UCS2*>(PyUnicode_DATA(text)));
                break;
              default:
                Decode(utf8, static_cast<Py_UCS4*>(PyUnicode_DATA(text)));
                break;
            }
          }
        }
      }
    };
    RunParts(parts.size(), static_cast<unsigned>(parts.size()), 1,
             [&](std::size_t first, std::size_t last, unsigned) {
               for (std::size_t part = first; part < last; ++part) finish(parts[part]);
             });
  }

  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    Column& column = columns[slot];
    const py::str name(names[slot]);
    switch (column.type) {
      case ColumnType::kInput:
        result.append(py::make_tuple(name, "objects", inputs.snapshot));
        break;
      case ColumnType::kWords:
        if (as_frame) {
          result.append(py::make_tuple(name, "words", column.codes, word_lists[slot]));
        } else {
          const py::handle words = word_lists[slot];
          result.append(
              py::make_tuple(name, "objects",
                             ObjectsByCode(static_cast<const std::int32_t*>(column.data), count,
                                           {PySequence_Fast_ITEMS(words.ptr()),
                                            static_cast<std::size_t>(PyList_GET_SIZE(words.ptr()))},
                                           job_count)));
        }
        break;
      case ColumnType::kFaults:
      case ColumnType::kRegion: {
        const py::array distinct = py::reinterpret_borrow<py::array>(word_lists[slot]);
        result.append(
            py::make_tuple(name, "objects",
                           ObjectsByCode(static_cast<const std::int32_t*>(column.data), count,
                                         {static_cast<PyObject* const*>(distinct.data()),
                                          static_cast<std::size_t>(distinct.shape(0))},
                                         job_count)));
        break;
      }
      case ColumnType::kFlag:
        result.append(py::make_tuple(name, "flags", column.codes));
        break;
      case ColumnType::kDay:
        result.append(py::make_tuple(name, "days", column.codes));
        break;
      case ColumnType::kSentence:
        if (column.present) result.append(py::make_tuple(name, "objects", column.objects));
        break;
    }
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Making numbers.

std::uint32_t FreshSeed() {
  std::uint32_t seed = 0;
  if (::getrandom(&seed, sizeof seed, 0) == static_cast<ssize_t>(sizeof seed)) return seed;
  return static_cast<std::uint32_t>(std::time(nullptr));
}

const quenlor::KindInfo& ReadMadeKind(py::handle kind) {
  py::object holder;
  const std::string_view name = TextArgument(kind, "kind", holder);
  const quenlor::KindInfo* info = quenlor::FindKind(name);
  if (info != nullptr && info->makes) return *info;
  std::string names;
  for (const quenlor::KindInfo& each : quenlor::Kinds()) {
    if (each.makes) names += (names.empty() ? "'" : ", '") + std::string(each.name) + "'";
  }
  throw py::value_error("kind must be one of " + names + ", not " + ShortRepr(kind));
}

// The options of a request in the order the engine reads them (MakeOption after kind, today and
// rules), by their names.
std::vector<quenlor::MakeOption> RequestOptions() {
  return {quenlor::kRequestOptions.begin(), quenlor::kRequestOptions.end()};
}

// Makes `count` numbers as the command line's make does for the same seed: the random source
// seeded once, then each number after the other. `request` maps option names to their texts
// (the package's Python side writes born and the others as the command line takes them).
py::list MakeMany(py::handle kind, py::handle count, py::handle rules, py::handle today,
                  const py::dict& request, py::handle seed, std::uint64_t most) {
  const quenlor::KindInfo& info = ReadMadeKind(kind);
  if (!PyLong_Check(count.ptr()) || PyBool_Check(count.ptr())) WrongType("count", "an int", count);
  const long long number_count = PyLong_AsLongLong(count.ptr());
  if (number_count == -1 && PyErr_Occurred()) PyErr_Clear();
  if (number_count < 0 || static_cast<std::uint64_t>(number_count) > most) {
    throw py::value_error("count must be from 0 to " + std::to_string(most) + ", not " +
                          ShortRepr(count));
  }
  std::uint32_t seed_value = 0;
  if (seed.is_none()) {
    seed_value = FreshSeed();
  } else {
    if (!PyLong_Check(seed.ptr()) || PyBool_Check(seed.ptr())) WrongType("seed", "an int", seed);
    const unsigned long long value = PyLong_AsUnsignedLongLong(seed.ptr());
    if (PyErr_Occurred() || value > UINT32_MAX) {
      PyErr_Clear();
      throw py::value_error("seed must be from 0 to 4294967295, not " + ShortRepr(seed));
    }
    seed_value = static_cast<std::uint32_t>(value);
  }
  const Judging judging{ReadToday(today), ReadRules(rules)};
  quenlor::MakeRequest made;
  for (const quenlor::MakeOption option : RequestOptions()) {
    const std::string name(quenlor::MakeOptionName(option));
    if (!request.contains(name)) continue;
    const py::handle value = request[py::str(name)];
    if (value.is_none()) continue;
    py::object holder;
    const std::string_view text = TextArgument(value, name.c_str(), holder);
    if (const std::optional<quenlor::MakeRefusal> refusal =
            quenlor::SetMakeOption(made, option, text)) {
      throw py::value_error(name + " " + ShortRepr(value) + ": " + refusal->message);
    }
  }
  if (const std::optional<quenlor::MakeRefusal> refusal =
          quenlor::CheckMake(info.kind, judging, made)) {
    throw py::value_error(std::string(quenlor::MakeOptionName(refusal->option)) + ": " +
                          refusal->message);
  }
  // The random source is the engine's one: numbers are made with the interpreter held, one call
  // at a time.
  quenlor::SeedRandom(seed_value);
  py::list numbers;
  for (long long i = 0; i < number_count; ++i) {
    const std::string number = quenlor::MakeNumber(info.kind, judging, made);
    numbers.append(py::str(number));
  }
  return numbers;
}

py::tuple Words(const std::vector<std::string_view>& words) {
  py::tuple tuple(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) tuple[i] = py::str(std::string(words[i]));
  return tuple;
}

}  // namespace

PYBIND11_MODULE(_core, module) {
  PyDateTime_IMPORT;
  if (PyDateTimeAPI == nullptr) throw py::error_already_set();
  module.doc() = "The Quenlor engine; use the package quenlor, which wraps it.";

  std::vector<std::string_view> kinds;
  std::vector<std::string_view> made_kinds;
  for (const quenlor::KindInfo& kind : quenlor::Kinds()) {
    kinds.push_back(kind.name);
    if (kind.makes) made_kinds.push_back(kind.name);
  }
  std::vector<std::string_view> languages;
  languages.reserve(quenlor::kLanguages.size());
  for (const Language language : quenlor::kLanguages) {
    languages.push_back(quenlor::LanguageTag(language));
  }
  std::vector<std::string_view> fault_codes;
  fault_codes.reserve(quenlor::kFaultCodes.size());
  for (const quenlor::FaultCode code : quenlor::kFaultCodes) {
    fault_codes.push_back(quenlor::FaultCodeName(code));
  }
  std::vector<std::string_view> options;
  for (const quenlor::MakeOption option : RequestOptions()) {
    options.push_back(quenlor::MakeOptionName(option));
  }
  std::vector<std::string> field_names = FieldNames();
  module.attr("KINDS") = Words(kinds);
  module.attr("MADE_KINDS") = Words(made_kinds);
  module.attr("LANGUAGES") = Words(languages);
  module.attr("FAULT_CODES") = Words(fault_codes);
  module.attr("MAKE_OPTIONS") = Words(options);
  module.attr("RULES") =
      Words({quenlor::RulesName(Rules::kCurrent), quenlor::RulesName(Rules::kClassic)});
  module.attr("FIELDS") = Words({field_names.begin(), field_names.end()});
  module.attr("FLAGS") =
      Words({quenlor::FieldName(Field::kForeigner), quenlor::FieldName(Field::kPermit)});

  module.def("set_fault_type", [](py::object fault, py::object length_fault) {
    PythonTypes& types = Types();
    types.fault = std::move(fault);
    types.length_fault = std::move(length_fault);
    types.fault_codes.clear();
    for (const quenlor::FaultCode code : quenlor::kFaultCodes) {
      types.fault_codes.emplace_back(py::str(std::string(quenlor::FaultCodeName(code))));
    }
  });
  module.def("check", &Check, py::arg("text"), py::arg("rules"), py::arg("today"), py::arg("lang"),
             py::arg("compact"), py::arg("kind"));
  module.def("is_valid", &IsValid, py::arg("text"), py::arg("rules"), py::arg("today"),
             py::arg("compact"), py::arg("kind"));
  module.def("compact", &Compact, py::arg("text"));
  module.attr("fast_is_valid") = py::reinterpret_steal<py::object>(
      PyCFunction_NewEx(&kFastIsValid, nullptr, module.attr("__name__").ptr()));
  module.def("valid_many", &ValidMany, py::arg("values"), py::arg("fixed"), py::arg("na"),
             py::arg("rules"), py::arg("today"), py::arg("compact"), py::arg("kind"),
             py::arg("jobs"));
  module.def("check_many", &CheckMany, py::arg("values"), py::arg("na"), py::arg("rules"),
             py::arg("today"), py::arg("lang"), py::arg("compact"), py::arg("kind"),
             py::arg("verdicts"), py::arg("jobs"), py::arg("as_frame"));
  module.def("make_many", &MakeMany, py::arg("kind"), py::arg("count"), py::arg("rules"),
             py::arg("today"), py::arg("request"), py::arg("seed"), py::arg("most"));
}
