/*
 * Holds one SQL script that fills a small question database, parents before children: motivations,
 * targets, groups, questions, answers. The statements are joined by semicolons without line
 * breaks, the last has none after it, and no value contains one. The header must stay included, as
 * its extern declaration gives the constant pointer external linkage.
 */
#include "schemefixture.h"

namespace SchemeFixture {

// Motivation 1 leads to targets 10 and 11, groups 100, 101 and 110, questions 1000 to 1004 and
// 1100, and answers 1 to 5; motivation 2 leads only to 20, 200, 2000 and answer 6. Question 1003
// has group -1 and hangs on list 1002 through iQListID, so a search by group misses it. In group
// 100 iOrder gives 1001, 1000, 1002, unlike the insertion order. Question 1001 has a blank male
// text, and 1004 has two blank texts and no answer.
const char *const Script =
"insert into motivations (iMotivationID, vcMotivationText, vcMotivationName) values (1, 'M1', 'm-one');"
    "insert into motivations (iMotivationID, vcMotivationText, vcMotivationName) values (2, 'M2', 'm-two');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (10, 1, 'T10', 't-ten');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (11, 1, 'T11', 't-eleven');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (20, 2, 'T20', 't-twenty');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (100, 10, 'G100', '2000');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (101, 10, '', '2001');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (110, 11, 'G110', '2002');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (200, 20, 'G200', '2003');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionMale, vcQuestionFemale) values (1000, 100, 2, 'Q second', '');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionMale, vcQuestionFemale) values (1001, 100, 1, '  ', 'Q female');"
    "insert into questions (iQuestionID, iGroupID, iOrder, bList, vcQuestionMale) values (1002, 100, 3, 1, 'List');"
    "insert into questions (iQuestionID, iGroupID, iQListID, bList, vcQuestionMale) values (1003, -1, 1002, 1, 'Member');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionMale, vcQuestionFemale) values (1004, 101, 1, ' ', ' ');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionMale) values (1100, 110, 1, 'Q110');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionMale) values (2000, 200, 1, 'Q200');"
    "insert into answers (iAnswerID, iQuestionID, vcMale) values (1, 1000, 'a');"
    "insert into answers (iAnswerID, iQuestionID, vcMale) values (2, 1001, 'b');"
    "insert into answers (iAnswerID, iQuestionID, vcMale) values (3, 1002, 'list answer');"
    "insert into answers (iAnswerID, iQuestionID, vcMale) values (4, 1003, 'member answer');"
    "insert into answers (iAnswerID, iQuestionID, vcMale) values (5, 1100, 'c');"
    "insert into answers (iAnswerID, iQuestionID, vcMale) values (6, 2000, 'd');"
    "insert into scales (iScaleID, iMotivationID, vcScaleName) values (1, 1, 'S');"
    "insert into interpretations (iInterpretationID, iTargetID, vcType, vcName) values (1, 10, 'text', 'I');"
    "insert into comparsions (iComparsionID, iTargetID, vcName) values (1, 10, 'C')";

}
