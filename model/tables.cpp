// The one instance of each network document table.
#include "model/tables.h"

#include <iterator>

#include "model/element_kinds.h"
#include "model/input_digest.h"

// Defines the process-wide tables and the record operations on their slots. Copy, clear and digest
// walk the table's member list, so a member's role there decides whether it takes part. Erase is
// built on copy, and the caller must pass a slot in use, since no index is checked here.
JUNCTIONS_BLOCK JUNCTIONS;
BRANCHES_BLOCK BRANCHES;
BRANCHES_TEXT_BLOCK BRANCHES_TEXT;
ELEMENTS_BLOCK ELEMENTS;
ELEMENTS_TEXT_BLOCK ELEMENTS_TEXT;
const PROP_LIST_TEXT_BLOCK PROP_LIST_TEXT;
PUMP_DATA_BLOCK PUMP_DATA;
PUMPDATA_TEXT_BLOCK PUMPDATA_TEXT;
LINKS_BLOCK LINKS;
LINK_DATA_BLOCK LINK_DATA;
CONTROLLERS_BLOCK CONTROLLERS;
TEXT_DATA1_BLOCK TEXT_DATA1;
TEXT_DATA2_BLOCK TEXT_DATA2;
GROUPS_BLOCK GROUPS;
GROUP_TEXT_BLOCK GROUP_TEXT;
DESCRIPT_BLOCK DESCRIPT;
DATES_BLOCK DATES;
VIEWS_BLOCK VIEWS;
PERMISSABLE_ERROR_BLOCK PERMISSABLE_ERROR;
THERMAL_BLOCK THERMAL;
TEE_DATA_BLOCK TEE_DATA;
SYSTEM_LINKS_BLOCK SYSTEM_LINKS;
FILE_TO_OPEN_BLOCK FILE_TO_OPEN;
FILE_OPENED_BLOCK FILE_OPENED;
UPDATING_BLOCK UPDATING;

// PROPERTIES takes its column index from the kind code itself, negative ones included, so
// KIND_TEE_END fills column -4 without an offset.
PROP_LIST_TEXT_BLOCK::PROP_LIST_TEXT_BLOCK() {
  for (const ElementKindFacts& k : ELEMENT_KINDS) {
    PROPERTIES(1, k.code) = k.name;
    PROPERTIES(2, k.code) = k.key;
  }
}

void COPY_BRANCH_RECORD(int FROM, int TO) { for_each_branch_field(FROM, TO, copy_field); }

// clear_field ignores its source cell, so the same slot serves for both.
void CLEAR_BRANCH_RECORD(int I) { for_each_branch_field(I, I, clear_field); }

void ERASE_BRANCH_RECORD(int I) {
  // Ascending order reads each slot before it is overwritten: with 5 branches and I = 3, 4 goes to
  // 3, then 5 to 4. IELEM_POS stays with its slot and is not rebuilt here.
  for (int i = I + 1; i <= BRANCHES.NBRANCH; ++i) COPY_BRANCH_RECORD(i, i - 1);
  // Must come before the decrement, while NBRANCH still names the freed slot.
  CLEAR_BRANCH_RECORD(BRANCHES.NBRANCH);
  BRANCHES.NBRANCH -= 1;
}

void COPY_PUMP_RECORD(int FROM, int TO) { for_each_pump_field(FROM, TO, copy_field); }

void CLEAR_PUMP_RECORD(int P) { for_each_pump_field(P, P, clear_field); }

void ERASE_PUMP_RECORD(int P) {
  // The old top slot is not blanked; its values stay beyond the count.
  for (int q = P; q < PUMP_DATA.NPUMP; ++q) COPY_PUMP_RECORD(q + 1, q);
  PUMP_DATA.NPUMP -= 1;
}

void COPY_LINK_RECORD(int FROM, int TO) { for_each_link_field(FROM, TO, copy_field); }

void CLEAR_LINK_RECORD(int K) { for_each_link_field(K, K, clear_field); }

void COPY_CONTROLLER_RECORD(int FROM, int TO) { for_each_controller_field(FROM, TO, copy_field); }

void CLEAR_CONTROLLER_RECORD(int C) { for_each_controller_field(C, C, clear_field); }

namespace {

// Slot S of every member of LIST's records that the analysis reads into a
// digest, by value.
template <typename LIST>
void digest_record(int S, InputDigest& D) {
  auto into = [&D](auto& cell, const auto&) { D.add(cell); };
  // Cells go in by list order, the rows of a 2-D member ascending; table-wide counts are not
  // included.
  for_each_member<LIST, IN_RECORD, DIGEST_LEAVES_OUT>([&](auto& a, unsigned) { for_each_cell(a, S, S, into); });
}

}  // namespace

void DIGEST_BRANCH_RECORD(int I, InputDigest& D) { digest_record<BRANCH_MEMBERS>(I, D); }

void DIGEST_PUMP_RECORD(int P, InputDigest& D) { digest_record<PUMP_MEMBERS>(P, D); }

void DIGEST_LINK_RECORD(int K, InputDigest& D) { digest_record<LINK_MEMBERS>(K, D); }

// CONT_LAST_TEMP is digested although the analysis writes it, because BY_ANALYSIS alone does not
// exclude a member.
void DIGEST_CONTROLLER_RECORD(int C, InputDigest& D) { digest_record<CONTROLLER_MEMBERS>(C, D); }
