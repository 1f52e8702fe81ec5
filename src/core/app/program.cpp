#include "core/app/program.h"

namespace vt8 {}
