/*
 * Defines the composer's shared global state and ResetComposerState, which returns every value to
 * its program-start default.
 */
#include "tolvextypes.h"

std::array<tab_data_type, 2> tab_store;
bool finished_loading = false;
bool skip_tolerance_combo_change = false;
bool skip_preview_flag = false;
QString font_version;

void ResetComposerState()
{
    tab_store = {};
    finished_loading = false;
    skip_tolerance_combo_change = false;
    skip_preview_flag = false;
    font_version.clear();
}
