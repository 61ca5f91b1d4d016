#pragma once

namespace Application {

// The sampling and flicker quantities of a light-level series, by the
// numbers under which the temporal fields and chart fields of both programs
// know them, and by the names of both programs where they differ.
struct TemporalKinds
{
    enum TemporalDataType : int {
        SamplingInterval = 0,
        SamplingPeriod = 0,
        SamplingRate = 1,
        SampleCount = 2,
        FlickerFrequency = 7,
        FlickerLevel = 8,
        PercentFlicker = 9,
        FlickerIndex = 10,
        FlickerModulationAmplitude = 11,
        StroboscopicEffectDetection = 12,
        StroboscopicBorderlineFrequency = 13,
        StroboscopicEffectAcceptability = 14,
        MaximumPercentFlicker = 15,
        PhotometricQuantity = 16,
        FlickerDCLevel = 17,
        DCLevel = 17,
        TotalFrequencyAmplitude = 18
    };
};

} // namespace Application
