// The termios line state a serial line is configured with (POSIX systems only).
#pragma once

#include <termios.h>

namespace durarodi {

// Builds the line state for (baud, parity letter, data bits, stop bits) from `base` (the state the
// driver reported): raw mode (cfmakeraw), receiver on, modem lines ignored (CLOCAL), no hardware
// flow control, no software flow control, reads that never wait (VMIN = VTIME = 0).
//   parity  'E'/'e' even, 'O'/'o' odd, 'M'/'m' mark, 'S'/'s' space (mark and space through
//           CMSPAR), each with input parity checking (INPCK); any other letter: none, INPCK off.
//   data    5..8 bits (CS5..CS8).
//   stop    two stop bits (CSTOPB) only for the value 2; one for any other value.
//   baud    a standard rate (50 .. 4000000 where the C library defines it), input = output.
// Returns false, leaving `out` untouched, for an unsupported baud rate or data bit count.
bool makeLineState(const termios& base, int baudRate, char parity, int dataBits, int stopBits,
                   termios& out);

// The line state that the last successful SerialDevice::configure() of the calling thread
// applied. A pseudo-terminal does not keep parity or stop bits, so tests read them here.
termios lastAppliedLineState();

// The termios speed constant of a baud rate; B0 when the rate is not a standard one.
speed_t baudConstant(int baudRate);

}  // namespace durarodi
