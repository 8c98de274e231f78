#pragma once

class QAction;
class QToolButton;

namespace korva::forms {

// A speed button sits in its tool bar through an action; the tool bar shows or hides
// the button by that action only, so its visibility is read and set there.
struct ToolBarButtons {
    // The tool bar's action of the button; nullptr when it is in no tool bar.
    static QAction *actionOf(const QToolButton *button);
    // Whether the button is meant to be shown (also before its window is).
    static bool isShown(const QToolButton *button);
    // The button keeps its enabled state either way.
    static void setShown(QToolButton *button, bool shown);
};

} // namespace korva::forms
