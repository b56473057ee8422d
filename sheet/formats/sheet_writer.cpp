#include "sheet/formats/sheet_writer.h"
