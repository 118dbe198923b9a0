// A POSIX host's terminals take the UTF-8 bytes the program writes: no wide console.

#include "text/console_out.h"

namespace vantorel {

WideTextBuffer::Sink ConsoleSink(StandardStream) { return {}; }

}  // namespace vantorel
