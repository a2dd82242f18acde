#include "engine/ui/Node.h"
