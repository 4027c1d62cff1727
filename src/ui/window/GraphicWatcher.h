#pragma once

class TGraphicControl;

// Follows the painted components for those who cannot see them: told when a caption or a
// picture's rows change and when a component goes. The components know no more of it than this.
class GraphicWatcher {
public:
    enum class Change { Caption, Rows };

    virtual ~GraphicWatcher() = default;
    virtual void changed(const TGraphicControl& control, Change change) = 0;
    virtual void destroyed(const TGraphicControl& control) = 0;
};
