/*
 * Holds the shared interface scale, 1 until something assigns it.
 */
#include "app/ui_scale.h"

float ui_scale = 1.0f;
