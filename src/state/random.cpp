/*
 * Both calls forward straight to the DOS layer; no state is kept here.
 */
#include "state/random.h"
#include "machine/dos/dos.h"

int random_number() { return dos_rand(); }

void seed_random(unsigned seed) { dos_srand(seed); }
