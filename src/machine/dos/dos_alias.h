// Short 8.3 names for host names that are no DOS names, as a DOS box on a
// long-name file system gave them (sunset_gradient.pcx is SUNSET~1.PCX).
// Internal to the machine's file services.
#pragma once
#include <string>
#include <vector>
#include "machine/dos/dos_path.h"

// One entry of a host directory with the name DOS sees: the host name upper
// cased when it is a valid 8.3 name of its own, else its alias.
struct DosName {
  std::string host;
  std::string dos;     // empty when the entry gets no name at all
  bool alias = false;  // dos is an alias, not the host name upper-cased
};

// Whether a host name is a valid 8.3 name once upper-cased: one to eight
// characters DOS allows in names, optionally a dot and one to three more.
bool fits_dos_name(const char* host_name);
// The 8.3 form DOS makes of a name it is given that names nothing yet: what
// it allows of the part before the last dot cut to eight characters, of the
// last extension cut to three (new_picture_long.pcx gives NEW_PICT.PCX).
std::string short_dos_form(const char* host_name);

// Every entry of a host directory but "." and "..", in the byte order of the
// host names, each with its DOS name.  Aliases are numbered in that order
// within a directory, so the same contents give the same aliases on every
// run; an alias this run has already handed out keeps its host name.
std::vector<DosName> directory_dos_names(const HostPath& directory);
// Records that the aliases among names were handed out: from now on in this
// run each means its host name in that directory, whatever else appears there.
void remember_aliases(const HostPath& directory, const std::vector<const DosName*>& names);
// The DOS name of the host entry host_name of directory.
std::string dos_name_of(const HostPath& directory, const char* host_name);
// The host name the upper-case DOS name stands for in directory when it is
// an alias (one this run handed out, even of a file gone since, or one the
// directory gives now) or a plain name with a "~"; false otherwise.
bool host_name_of(const HostPath& directory, const std::string& dos, std::string* host);
