// Rect is header-only; this file keeps the header/source pair the layout expects.
#include "engine/ui/Rect.h"
