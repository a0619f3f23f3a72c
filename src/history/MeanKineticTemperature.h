// Mean kinetic temperature of a channel's readings: an accumulator fed one reading at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace durarodi {

inline constexpr double kDefaultActivationEnergy = 83.144;  // kJ/mol
inline constexpr double kGasConstant = 8.3144;              // J/(mol K)
inline constexpr double kCelsiusToKelvin = 273.15;

// The temperature scale of a channel's unit text: "℃", "℉", or none (no kinetic temperature).
enum class TemperatureScale { None, Celsius, Fahrenheit };
TemperatureScale temperatureScaleOf(std::string_view unitText);

// A reading in its scale as kelvin (a Fahrenheit reading is made Celsius first), and back.
double kelvinFromReading(double value, TemperatureScale scale);
double readingFromKelvin(double kelvin, TemperatureScale scale);

// MKT = (dH/R) / -ln(mean of exp(-dH/(R Ti))), Ti the readings in kelvin.
//
// The mean is taken as exp(m) times a mean of exp(ai - m), m the largest exponent ai, so that
// no term underflows to zero for cold readings or a large activation energy. Readings that are a
// whole number of tenths (every logger reading) are counted per tenth and their exponentials
// taken once per distinct reading when the result is asked for, which keeps a pass over a
// million rows near the cost of reading them; other values are summed as they come.
class MeanKineticTemperature {
public:
    // activationEnergy in kJ/mol; it must be positive and finite (result() is empty otherwise).
    MeanKineticTemperature(TemperatureScale scale, double activationEnergy);

    // One valid reading, in the channel's unit. Inline: it runs once a row, so it neither calls
    // the library to round nor divides. A reading of n tenths (n / 10.0) times 10 gives exactly
    // n for every 16-bit n; a value within an ulp of it may too, and is counted as n tenths.
    void add(double value) {
        const double scaled = value * 10.0;
        if (scale_ != TemperatureScale::None && scaled >= -32768.0 && scaled <= 32767.0) {
            const int tenths = static_cast<int>(scaled + (scaled >= 0 ? 0.5 : -0.5));
            if (static_cast<double>(tenths) == scaled) {
                ++tenthCounts_[static_cast<size_t>(tenths + kTenthOffset)];
                return;
            }
        }
        addOffGrid(value);
    }

    // The MKT in the channel's unit; empty without readings, for a unit that is not a
    // temperature, or when a reading lies at or below absolute zero (the formula has no value).
    std::optional<double> result() const;

private:
    void addOffGrid(double value);

    TemperatureScale scale_;
    double energyOverR_;                        // dH / R in kelvin
    static constexpr int kTenthOffset = 32768;  // index of the reading 0.0
    static constexpr int kTenthSlots = 65536;
    // Tenth counts: index = tenths + 32768, for readings of -3276.8 .. 3276.7; allocated for a
    // temperature scale only.
    std::vector<uint32_t> tenthCounts_;
    // Off-grid readings: sum of exp(ai - offGridMax_), and their number.
    double offGridMax_ = 0, offGridSum_ = 0;
    uint64_t offGridCount_ = 0;
    bool belowAbsoluteZero_ = false;
};

}  // namespace durarodi
