// The list of the program's records (see records.h).  Entries link
// themselves in during static initialisation; the head is constant-
// initialised, so the order in which files are initialised does not matter.
#include "machine/pc/records.h"

namespace {
PIXORRA_KEPT(RecordEntry*, records) = nullptr;  // the list itself
}

RecordEntry::RecordEntry(RecordGroup g, const char* n, void (*r)()) : group(g), name(n), reset(r), next(records) {
  records = this;
}

void reset_records(RecordGroup group) {
  for (RecordEntry* e = records; e != nullptr; e = e->next) {
    if (e->group == group) e->reset();
  }
}

const RecordEntry* first_record() { return records; }
