// SPDX-License-Identifier: MIT
#pragma once

#include "shared/FlashPlayer.h"

#include <functional>

// The builder's player: while Menu is false no right button press reaches the movie.
class TShockwaveFlash : public FlashPlayer
{
    Q_OBJECT

public:
    using FlashPlayer::FlashPlayer;

protected:
    bool filterInput(QEvent* event) override;
};

// The stubs' player. The screensaver and the installers decide per event whether the
// movie gets it, as their Windows versions did in the control's message pre-translation.
class CShockwaveFlash : public FlashPlayer
{
    Q_OBJECT

public:
    // Returns true to keep the event from the movie.
    using InputFilter = std::function<bool(QEvent* event)>;

    using FlashPlayer::FlashPlayer;

    void SetInputFilter(InputFilter filter) { m_inputFilter = std::move(filter); }

protected:
    bool filterInput(QEvent* event) override;

private:
    InputFilter m_inputFilter;
};
