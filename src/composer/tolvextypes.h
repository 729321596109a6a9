#pragma once

#include <QString>

#include <array>

// The Tolerance-tab inputs and the text of one display line. Combo boxes are kept as the
// text of their selected item, never as an index.
struct tab_data_type
{
    QString symbol;
    bool dia = false;
    QString tolerance;
    QString condition;
    QString datum1;
    QString datum1condition;
    QString datum2;
    QString datum2condition;
    QString datum3;
    QString datum3condition;
    QString Composite; // shared by both lines: only entry 0's is used
    QString preview_string;
};

// Entry 0 is the Top line, entry 1 the Bottom line, as the tab indexes of EditTabControl.
extern std::array<tab_data_type, 2> tab_store;

// Composing starts with the main window's first activation.
extern bool finished_loading;
// True only while the frame builder moves the focus to a display line.
extern bool skip_tolerance_combo_change;
// True only while a display line's inputs are being restored.
extern bool skip_preview_flag;
// The version text of the font read last.
extern QString font_version;

// Puts the state back as it is at program start.
void ResetComposerState();
