// Description nodes take their memory from the host's object pool (see
// host/object_pool.h): a load's nodes lie side by side in the order the
// walks visit them.
#pragma once

#include "host/object_pool.h"

using KivDBNodePool = KivObjectPool;
