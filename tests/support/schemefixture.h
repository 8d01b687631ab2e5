#pragma once

// A small test: two motivations, each with targets, groups, questions (one a list with a member)
// and answers, plus scales, interpretations and comparisons that no cascade may touch.
namespace SchemeFixture {
extern const char *const Script;
}
