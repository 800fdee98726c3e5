/*
 * Holds the generator's shared state; from 1, the first draw is 41.
 */
#include "fire/module_random.h"

namespace lcg {
uint32_t state = 1;
}
