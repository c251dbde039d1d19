#include "equation_text.h"
