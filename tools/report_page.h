// The behaviour and the look of tessary's HTML report, as text to put in the
// page: report_page.js and report_page.css, made into these arrays at build
// time, so the page needs no file beside it and the two stay files that a
// linter or an editor reads as what they are.
//
// Neither text holds "</script" or "</style", so each can stand inside its
// element as it is.
#pragma once

extern const char REPORT_PAGE_JS[];
extern const char REPORT_PAGE_CSS[];
