// The program's global records and their one reset.  Each record is defined
// with PIXORRA_RECORD, which also enters it in the list of its group, so
// that no reset has to name it: the machine's devices and host services are
// put back to power-on state when a front end starts, the program's records
// at every start-up, the host entry's options by the tests.
#pragma once
#include <cstddef>
#include <memory>

enum class RecordGroup {
  the_machine,  // the emulated PC, DOS and the host services (machine_reset)
  options,  // what the host entry sets before the program starts
  program,  // the program's own state (start-up)
};

// One entry of the list; made by the macros below, never by hand.
struct RecordEntry {
  RecordEntry(RecordGroup group, const char* name, void (*reset)());
  RecordGroup group;
  const char* name;
  void (*reset)();
  RecordEntry* next;
};

// Every record of the group back to its start, in the order of the list.
void reset_records(RecordGroup group);
// The entries of every group, newest first (for the tests).
const RecordEntry* first_record();

// A value back to its declared start: T{} (arrays element by element).
template <typename T>
void reset_value(T& value) {
  value = T{};
}
template <typename T, size_t N>
void reset_value(T (&values)[N]) {
  for (T& v : values) reset_value(v);
}

// A value that cannot be assigned (it holds atomics) back to its start:
// destroyed and value-initialised in place.
template <typename T>
void reset_in_place(T& value) {
  std::destroy_at(&value);
  std::construct_at(&value);
}

#define PIXORRA_RECORD_CONCAT2(a, b) a##b
#define PIXORRA_RECORD_CONCAT(a, b) PIXORRA_RECORD_CONCAT2(a, b)

// Defines the record `name` of type Type (an alias for an array type), reset
// to its declared start.  An initialiser may follow, as in a definition:
//   PIXORRA_RECORD(program, Workspace, workspace);
//   PIXORRA_RECORD(the_machine, bool, settings_enabled) = false;
// (an initialiser must give the value the reset gives).
#define PIXORRA_RECORD(group, Type, name) \
  PIXORRA_RECORD_RESET(group, Type, name, [] { reset_value(name); })

// The same with a reset of its own (a function without arguments), for a
// record that must release something first or cannot be assigned.
#define PIXORRA_RECORD_RESET(group, Type, name, reset)                                             \
  extern Type name;                                                                                \
  static RecordEntry PIXORRA_RECORD_CONCAT(record_entry_, name){RecordGroup::group, #name, reset}; \
  Type name

// Defines a global that no reset puts back, with the reason beside it: a
// cache keyed by everything it was made from, work space, a library loaded
// once for the whole run, a counter that only moves on.
#define PIXORRA_KEPT(Type, name) Type name
