// TutorialManager: the interface-tutorial flags kept in the save data ("interface_tutorial",
// "gamelayer_tutorial"), and the one animated finger that every tutorial step uses to point at
// the control to press next. The finger swallows every touch that reaches it, so controls
// below it do not react while it is shown. Engine thread only.
#pragma once

#include "ui/UIWidget.h"

// City-screen tutorial steps (passed through unchanged). Of fixed underlying type, so that any
// step number a caller stores is a valid value, not only the named ones.
enum _CityTutorial : int { kCityTutorialNone = 0 };

class TutorialManager {
public:
    static TutorialManager* getInstance();
    // Test-only: drops the singleton and releases the finger.
    static void destroyInstance();

    // True while "interface_tutorial" is not "1" (and the build variant switch is off).
    bool isTutorialEnable();
    // Stores "interface_tutorial" = "1" when finished, "0" otherwise.
    void endTutorial(bool finished);
    bool isGameTutorialEnable();
    void endGameTutorial(bool finished);
    int getTutorialIdOfTutorial(_CityTutorial step) { return step; }

    // The shared finger widget, detached from any parent, its animation restarted and the
    // callback attached (an empty callback just hides it). The caller places it.
    static engine::ui::Widget* touchFingerNode(const engine::ui::Widget::ccWidgetTouchCallback& callback);

private:
    TutorialManager() = default;
};
