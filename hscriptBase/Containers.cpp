#include "hscriptBase/Containers.h"
