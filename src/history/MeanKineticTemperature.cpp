// Mean kinetic temperature: tenth counting, the scaled mean of exponentials, unit conversion.
#include "history/MeanKineticTemperature.h"

#include <algorithm>
#include <cmath>

namespace durarodi {
namespace {

constexpr int kTenthOffset = 32768;  // index of the reading 0.0
constexpr int kTenthSlots = 65536;

}  // namespace

TemperatureScale temperatureScaleOf(std::string_view unitText) {
    if (unitText == "℃")
        return TemperatureScale::Celsius;
    if (unitText == "℉")
        return TemperatureScale::Fahrenheit;
    return TemperatureScale::None;
}

double kelvinFromReading(double value, TemperatureScale scale) {
    const double celsius = scale == TemperatureScale::Fahrenheit ? (value - 32.0) * 5.0 / 9.0 : value;
    return celsius + kCelsiusToKelvin;
}

double readingFromKelvin(double kelvin, TemperatureScale scale) {
    const double celsius = kelvin - kCelsiusToKelvin;
    return scale == TemperatureScale::Fahrenheit ? celsius * 9.0 / 5.0 + 32.0 : celsius;
}

MeanKineticTemperature::MeanKineticTemperature(TemperatureScale scale, double activationEnergy)
    : scale_(scale), energyOverR_(activationEnergy * 1000.0 / kGasConstant) {}

void MeanKineticTemperature::add(double value) {
    if (scale_ == TemperatureScale::None)
        return;
    const double scaled = value * 10.0;
    if (scaled >= -32768.0 && scaled <= 32767.0) {
        const long tenths = std::lround(scaled);
        if (static_cast<double>(tenths) / 10.0 == value) {
            if (tenthCounts_.empty())
                tenthCounts_.assign(kTenthSlots, 0);
            const int index = static_cast<int>(tenths) + kTenthOffset;
            ++tenthCounts_[static_cast<size_t>(index)];
            if (highestTenth_ < lowestTenth_) {
                lowestTenth_ = highestTenth_ = index;
            } else {
                lowestTenth_ = std::min(lowestTenth_, index);
                highestTenth_ = std::max(highestTenth_, index);
            }
            return;
        }
    }
    addOffGrid(value);
}

void MeanKineticTemperature::addOffGrid(double value) {
    const double kelvin = kelvinFromReading(value, scale_);
    if (!(kelvin > 0)) {
        belowAbsoluteZero_ = true;
        return;
    }
    const double exponent = -energyOverR_ / kelvin;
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
    const bool gridUsed = highestTenth_ >= lowestTenth_;
    if (gridUsed && !(kelvinFromReading((lowestTenth_ - kTenthOffset) / 10.0, scale_) > 0))
        return std::nullopt;
    if (!gridUsed && offGridCount_ == 0)
        return std::nullopt;

    // The largest exponent belongs to the warmest reading.
    double largest = offGridCount_ > 0 ? offGridMax_ : exponentOf(highestTenth_);
    if (gridUsed)
        largest = std::max(largest, exponentOf(highestTenth_));
    double sum = offGridCount_ > 0 ? offGridSum_ * std::exp(offGridMax_ - largest) : 0.0;
    double count = static_cast<double>(offGridCount_);
    if (gridUsed) {
        for (int index = lowestTenth_; index <= highestTenth_; ++index) {
            const uint32_t n = tenthCounts_[static_cast<size_t>(index)];
            if (n == 0)
                continue;
            sum += n * std::exp(exponentOf(index) - largest);
            count += n;
        }
    }
    const double logMean = largest + std::log(sum / count);
    return readingFromKelvin(energyOverR_ / -logMean, scale_);
}

}  // namespace durarodi
