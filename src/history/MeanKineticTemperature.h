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

    // One valid reading, in the channel's unit.
    void add(double value);

    // The MKT in the channel's unit; empty without readings, for a unit that is not a
    // temperature, or when a reading lies at or below absolute zero (the formula has no value).
    std::optional<double> result() const;

private:
    void addOffGrid(double value);

    TemperatureScale scale_;
    double energyOverR_;  // dH / R in kelvin
    // Tenth counts: index = tenths + 32768, for readings of -3276.8 .. 3276.7.
    std::vector<uint32_t> tenthCounts_;
    int lowestTenth_ = 0, highestTenth_ = -1;  // indices with counts, when highest >= lowest
    // Off-grid readings: sum of exp(ai - offGridMax_), and their number.
    double offGridMax_ = 0, offGridSum_ = 0;
    uint64_t offGridCount_ = 0;
    bool belowAbsoluteZero_ = false;
};

}  // namespace durarodi
