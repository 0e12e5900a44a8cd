#pragma once
// The editor's events as a test records them: how many Change and SelChange events came, and
// what the test wants done at each (for example read the text, or make an edit of its own).

#include "controls/syntax_editor/EditorHost.h"

#include <functional>

class RecordingEvents : public EditorEvents
{
public:
    int changes = 0;
    int selChanges = 0;
    std::function<void()> onChange;
    std::function<void()> onSelChange;

    void Change() override
    {
        ++changes;
        if (onChange)
            onChange();
    }
    void SelChange() override
    {
        ++selChanges;
        if (onSelChange)
            onSelChange();
    }
};
