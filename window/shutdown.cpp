#include "window/shutdown.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <string_view>
#include <xcb/xcb.h>

namespace {

// The xcb calls of the clipboard hand-over, looked up in the xcb library that the toolkit's X11
// plug-in has loaded. The program does not link xcb itself: only the X11 plug-in needs it.
struct TXcb {
  decltype(&xcb_intern_atom) intern_atom = nullptr;
  decltype(&xcb_intern_atom_reply) intern_atom_reply = nullptr;
  decltype(&xcb_get_selection_owner) get_selection_owner = nullptr;
  decltype(&xcb_get_selection_owner_reply) get_selection_owner_reply = nullptr;
  decltype(&xcb_generate_id) generate_id = nullptr;
  decltype(&xcb_get_setup) get_setup = nullptr;
  decltype(&xcb_setup_roots_iterator) setup_roots_iterator = nullptr;
  decltype(&xcb_create_window) create_window = nullptr;
  decltype(&xcb_convert_selection) convert_selection = nullptr;
  decltype(&xcb_destroy_window) destroy_window = nullptr;
  decltype(&xcb_flush) flush = nullptr;

  // Whether every call was found. The library is taken only if it is loaded already.
  bool Load() {
    library_ = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
    return library_ && Find(intern_atom, "xcb_intern_atom") &&
           Find(intern_atom_reply, "xcb_intern_atom_reply") &&
           Find(get_selection_owner, "xcb_get_selection_owner") &&
           Find(get_selection_owner_reply, "xcb_get_selection_owner_reply") &&
           Find(generate_id, "xcb_generate_id") && Find(get_setup, "xcb_get_setup") &&
           Find(setup_roots_iterator, "xcb_setup_roots_iterator") &&
           Find(create_window, "xcb_create_window") &&
           Find(convert_selection, "xcb_convert_selection") &&
           Find(destroy_window, "xcb_destroy_window") && Find(flush, "xcb_flush");
  }

  TXcb() = default;
  TXcb(const TXcb&) = delete;
  TXcb& operator=(const TXcb&) = delete;
  ~TXcb() {
    if (library_) dlclose(library_);
  }

 private:
  template <typename Function>
  bool Find(Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(library_, name));
    return function != nullptr;
  }

  void* library_ = nullptr;
};

constexpr char kXcbEvent[] = "xcb_generic_event_t";

// The type of an X event, without the flag that marks one sent by another client.
std::uint8_t EventType(const void* message) {
  return static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f;
}

xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};

xcb_atom_t Atom(const TXcb& xcb, xcb_connection_t* connection, std::string_view name) {
  const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb.intern_atom_reply(
      connection,
      xcb.intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
      nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t SelectionOwner(const TXcb& xcb, xcb_connection_t* connection, xcb_atom_t selection) {
  const std::unique_ptr<xcb_get_selection_owner_reply_t, FreeReply> reply(
      xcb.get_selection_owner_reply(connection, xcb.get_selection_owner(connection, selection),
                                    nullptr));
  return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}

// Ends `loop` when the answer to a conversion asked by `requestor` arrives.
class TAnswerWatch : public QAbstractNativeEventFilter {
 public:
  TAnswerWatch(xcb_window_t requestor, QEventLoop& loop) : requestor_(requestor), loop_(loop) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != kXcbEvent || EventType(message) != XCB_SELECTION_NOTIFY) return false;
    if (static_cast<const xcb_selection_notify_event_t*>(message)->requestor != requestor_) {
      return false;
    }
    loop_.quit();
    return true;
  }

 private:
  xcb_window_t requestor_;
  QEventLoop& loop_;
};

// Asks the clipboard manager to save the clipboard's content (the SAVE_TARGETS conversion of
// the freedesktop.org clipboard-manager convention) and serves its requests for that content
// until it answers or `budget` has passed. A manager that saves the content takes the clipboard
// over before it answers.
void AskManagerToSave(xcb_connection_t* connection, std::chrono::milliseconds budget) {
  TXcb xcb;
  if (!xcb.Load()) return;
  const xcb_atom_t manager = Atom(xcb, connection, "CLIPBOARD_MANAGER");
  if (manager == XCB_ATOM_NONE || SelectionOwner(xcb, connection, manager) == XCB_WINDOW_NONE) {
    return;
  }
  const xcb_atom_t save_targets = Atom(xcb, connection, "SAVE_TARGETS");
  const xcb_atom_t property = Atom(xcb, connection, "QUENLOR_SAVE_TARGETS");

  // The answer comes to a window of our own, which nothing else waits on.
  const xcb_window_t requestor = xcb.generate_id(connection);
  const xcb_window_t root = xcb.setup_roots_iterator(xcb.get_setup(connection)).data->root;
  xcb.create_window(connection, XCB_COPY_FROM_PARENT, requestor, root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  QEventLoop loop;
  TAnswerWatch watch(requestor, loop);
  QCoreApplication::instance()->installNativeEventFilter(&watch);
  xcb.convert_selection(connection, requestor, manager, save_targets, property, XCB_CURRENT_TIME);
  xcb.flush(connection);
  QTimer::singleShot(budget, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  QCoreApplication::instance()->removeNativeEventFilter(&watch);
  xcb.destroy_window(connection, requestor);
  xcb.flush(connection);
}

}  // namespace

TWindowWatch::TWindowWatch(const QWidget& window) : window_id_(window.winId()) {}

bool TWindowWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != kXcbEvent || EventType(message) != XCB_DESTROY_NOTIFY) return false;
  if (static_cast<const xcb_destroy_notify_event_t*>(message)->window != window_id_) return false;
  QCoreApplication::quit();
  return false;
}

void HandOverClipboard(std::chrono::milliseconds budget) {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard->ownsClipboard()) AskManagerToSave(connection, budget);
  // What is still ours would go with the program anyway; letting go of it now spares the wait of
  // the toolkit's own hand-over at exit, which gives a manager that does not answer 5 seconds.
  if (clipboard->ownsClipboard()) clipboard->clear(QClipboard::Clipboard);
  if (clipboard->ownsSelection()) clipboard->clear(QClipboard::Selection);
}
