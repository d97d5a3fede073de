// Korea resident registration numbers (韓國身分證字號, 주민등록번호).
//
// Thirteen digits, often written 800101-1234560: the holder's birth date as yymmdd (positions 1
// to 6; BirthDateText places the two-digit year in its century), a gender digit (1 male,
// 2 female), five further digits and a check digit. Positions 1 to 12 are weighted 2, 3, 4, 5, 6,
// 7, 8, 9, 2, 3, 4, 5; for the remainder r of the sum divided by 11, the check digit is
// (11 - r) mod 10, so that r = 0 and r = 10 both give 1.
//
// Example: 800101123456 sums to 8×2 + 0×3 + 0×4 + 1×5 + 0×6 + 1×7 + 1×8 + 2×9 + 3×2 + 4×3 + 5×4
// + 6×5 = 122, and 122 mod 11 = 1, so 8001011234560.
//
// https://ko.wikipedia.org/wiki/주민등록번호
// https://en.wikipedia.org/wiki/Resident_registration_number
#pragma once

#include "engine/judgement.h"

#include <string>
#include <string_view>

namespace quenlor {

// The check digit of a Korea number from positions 1 to 12, which must be digits (not checked);
// further characters are not read, and a position missing from a too-short text counts as 0.
char CalcKoreaCheck(std::string_view number);

// Judges a Korea number of exactly 13 bytes: its holder's birth date and gender, or the faults of
// its digits (alone), of its date and gender digit (together), or else its wrong check digit,
// which is judged only when everything before it is sound. By the classic rules the two-digit year
// is placed in its century against the judging day; by today's the seventh digit gives it, and on
// judging days from 2020-10-01, when numbers began to be issued without one, a last digit that is
// not the check digit stands (CheckDigit::kAbsentOrWrong).
void JudgeKorea(std::string_view number, const Judging& judging, Judgement& judgement);

// The same verdict as a text, judged against TodayDate() by the classic rules.
std::string VerifyKorea(std::string_view number);

}  // namespace quenlor
