// Clean text (caption.h) put into XML or HTML: the five characters that
// either gives a meaning written as entities, "&amp;", "&lt;", "&gt;",
// "&quot;" and "&apos;", which both read back as the characters. In element
// text and in a quoted attribute value alike, nothing written can open a
// tag, end the attribute or start an entity.
#pragma once

#include <string>

#include "output_sink.h"

// Writes `clean` to `sink`, escaped as above.
void markup_put_escaped(OutputSink* sink, const std::string& clean);
