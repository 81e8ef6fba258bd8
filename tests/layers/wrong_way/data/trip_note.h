// A data header that reaches up into the toolkit. No data source includes
// it, so only the header check can see the wrong-way include: it must fail.
#pragma once

#include "ui/screen.h"
