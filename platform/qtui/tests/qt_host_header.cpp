// The public header compiles on its own: it is the only include here.
#include "qtui/qt_host.h"
