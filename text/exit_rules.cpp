#include "text/exit_rules.h"
