// UiEvent is a header-only template; this file keeps the header/source pair the layout expects.
#include "engine/ui/UiEvent.h"
