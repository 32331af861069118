// The script driver's scripts (`qvb --script FILE`): any text parses into steps or into one
// error that names a line of the script.
#include "app/ScriptDriver.h"
#include "support/Harness.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    const QString source = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lines = source.count(u'\n') + 1;
    QList<app::ScriptStep> steps;
    app::ScriptParseError error;
    if (app::ScriptDriver::parse(source, &steps, &error)) {
        int previous = 0;
        for (const app::ScriptStep& step : steps) {
            FUZZ_CHECK(step.line > previous && step.line <= lines);
            previous = step.line;
            FUZZ_CHECK(std::isfinite(step.seconds) && step.seconds >= 0);
            using Kind = app::ScriptStep::Kind;
            if (step.kind != Kind::Wait && step.kind != Kind::TapAt && step.kind != Kind::Drag &&
                step.kind != Kind::Back)
                FUZZ_CHECK(!step.text.isEmpty());
        }
    } else {
        FUZZ_CHECK(error.line >= 1 && error.line <= lines);
        FUZZ_CHECK(!error.message.isEmpty());
    }
    return 0;
}
