/*
 * Holds the one shared table of hooks, all null at start.
 */
#include "client/ui/dialog_services.h"

DialogServices g_dialogServices;
