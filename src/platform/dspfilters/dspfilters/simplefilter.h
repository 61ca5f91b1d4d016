#pragma once

#include <dspfilters/cascade.h>

#include <utility>

namespace Dsp {

// A design together with the running state of each channel. `setup` takes
// the design's own parameters and clears the state; `process` filters each
// channel's samples in place.
template<class Design, int Channels = 1, class State = DirectFormII>
class SimpleFilter : public Design
{
public:
    template<typename... Args> bool setup(Args &&...args)
    {
        bool const ok = Design::setup(std::forward<Args>(args)...);
        reset();
        return ok;
    }

    void reset()
    {
        for (State &state : m_states)
            state.reset(Design::numStages());
    }

    template<typename Sample> void process(int numSamples, Sample *const *channels)
    {
        for (int c = 0; c < Channels; ++c)
            m_states[c].process(*this, numSamples, channels[c]);
    }

private:
    State m_states[Channels];
};

} // namespace Dsp
