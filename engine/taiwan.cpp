#include "engine/taiwan.h"

#include "engine/number_text.h"
#include "engine/wording.h"
#include "tables/taiwan_area_table.h"

namespace quenlor {

char CalcTaiwanCheck(std::string_view number) {
  return TaiwanCheckDigit(FindTaiwanArea(number[0])->code, DigitAt(number, 2), number);
}

void JudgeTaiwan(std::string_view number, const Judging& /*judging*/, Judgement& judgement) {
  judgement.kind = NumberKind::kTaiwan;
  JudgeTaiwanFaults(number, true, CalcTaiwanCheck, judgement);
  if (judgement.fault_count != 0) return;
  judgement.valid = true;
  judgement.gender = number[1] == '1' ? Gender::kMale : Gender::kFemale;
  judgement.area_letter = number[0];
}

std::string VerifyTaiwan(std::string_view number) {
  return VerdictText(number, JudgeTaiwan);
}

}  // namespace quenlor
