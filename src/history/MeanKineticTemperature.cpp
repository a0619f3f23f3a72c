// Mean kinetic temperature: tenth counting, the scaled mean of exponentials, unit conversion.
#include "history/MeanKineticTemperature.h"

#include <algorithm>
#include <cmath>

namespace durarodi {

// Only these two exact unit texts select a scale; any other text, the empty one included, gives
// None, which leaves the counts unallocated, sends every add() to addOffGrid where it returns at
// once, and makes result() empty.
TemperatureScale temperatureScaleOf(std::string_view unitText) {
    if (unitText == "℃")
        return TemperatureScale::Celsius;
    if (unitText == "℉")
        return TemperatureScale::Fahrenheit;
    return TemperatureScale::None;
}

double kelvinFromReading(double value, TemperatureScale scale) {
    // Fahrenheit goes to Celsius first, so 212 ℉ gives 100 ℃ and then 373.15 K; Celsius and None
    // pass through unchanged.
    const double celsius =
        scale == TemperatureScale::Fahrenheit ? (value - 32.0) * 5.0 / 9.0 : value;
    return celsius + kCelsiusToKelvin;
}

double readingFromKelvin(double kelvin, TemperatureScale scale) {
    const double celsius = kelvin - kCelsiusToKelvin;
    return scale == TemperatureScale::Fahrenheit ? celsius * 9.0 / 5.0 + 32.0 : celsius;
}

MeanKineticTemperature::MeanKineticTemperature(TemperatureScale scale, double activationEnergy)
    : scale_(scale), energyOverR_(activationEnergy * 1000.0 / kGasConstant) {
    if (scale_ != TemperatureScale::None)
        tenthCounts_.assign(kTenthSlots, 0);
}

void MeanKineticTemperature::addOffGrid(double value) {
    if (scale_ == TemperatureScale::None)
        return;
    const double kelvin = kelvinFromReading(value, scale_);
    // Written as a negated comparison so that a NaN kelvin also marks the result as having no
    // value.
    if (!(kelvin > 0)) {
        belowAbsoluteZero_ = true;
        return;
    }
    const double exponent = -energyOverR_ / kelvin;
    // A running log-sum-exp. When a warmer reading raises the maximum, the old sum is rescaled to
    // the new maximum and the new term adds 1. For example, max -30 and sum 2, then -29, gives
    // 2·e^-1 + 1 ≈ 1.736 with max -29.
    if (offGridCount_ == 0) {
        offGridMax_ = exponent;
        offGridSum_ = 1;
    } else if (exponent > offGridMax_) {
        offGridSum_ = offGridSum_ * std::exp(offGridMax_ - exponent) + 1;
        offGridMax_ = exponent;
    } else {
        offGridSum_ += std::exp(exponent - offGridMax_);
    }
    ++offGridCount_;
}

std::optional<double> MeanKineticTemperature::result() const {
    if (scale_ == TemperatureScale::None || belowAbsoluteZero_ || !(energyOverR_ > 0) ||
        !std::isfinite(energyOverR_))
        return std::nullopt;
    const auto exponentOf = [&](int index) {
        return -energyOverR_ / kelvinFromReading((index - kTenthOffset) / 10.0, scale_);
    };
    // Narrows the loop to the occupied tenths. With no counts, lowest ends at kTenthSlots, the
    // second scan never runs, and gridUsed is false.
    int lowest = 0, highest = kTenthSlots - 1;
    while (lowest < kTenthSlots && tenthCounts_[static_cast<size_t>(lowest)] == 0)
        ++lowest;
    while (highest >= lowest && tenthCounts_[static_cast<size_t>(highest)] == 0)
        --highest;
    const bool gridUsed = lowest <= highest;
    // Kelvin rises with the index, so checking the coldest occupied tenth covers every counted
    // reading.
    if (gridUsed && !(kelvinFromReading((lowest - kTenthOffset) / 10.0, scale_) > 0))
        return std::nullopt;
    if (!gridUsed && offGridCount_ == 0)
        return std::nullopt;

    // The largest exponent belongs to the warmest reading.
    double largest = offGridCount_ > 0 ? offGridMax_ : exponentOf(highest);
    if (gridUsed)
        largest = std::max(largest, exponentOf(highest));
    // The off-grid sum is rescaled from its own maximum to the shared one.
    double sum = offGridCount_ > 0 ? offGridSum_ * std::exp(offGridMax_ - largest) : 0.0;
    double count = static_cast<double>(offGridCount_);
    for (int index = lowest; gridUsed && index <= highest; ++index) {
        const uint32_t n = tenthCounts_[static_cast<size_t>(index)];
        if (n == 0)
            continue;
        // One exp per distinct tenth, weighted by how often that tenth was read.
        sum += n * std::exp(exponentOf(index) - largest);
        count += n;
    }
    // The log of the mean is largest + ln(sum / count). When every reading is 25.0 ℃, sum equals
    // count and the result is 298.15 K, which converts back to 25.0.
    const double logMean = largest + std::log(sum / count);
    return readingFromKelvin(energyOverR_ / -logMean, scale_);
}

}  // namespace durarodi
