// Where the user guide lies on the host, for the program to tell a newcomer.
#pragma once
#include <string>

// The guide's host path: installed beside the program's data (share/doc/
// pixorra/guide.md), or in the build tree next to the program; "" when
// neither is there.
std::string guide_path();
