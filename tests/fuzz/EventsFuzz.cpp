// An episode's events.xml: the detector's own reader, and the table that the watermark controller fills and plays.
#include <cmath>
#include <pugixml.hpp>

#include "FuzzRun.h"
#include "platform/detector/EventTable.h"
#include "platform/detector/ExtensionContext.h"
#include "platform/detector/ProgrammeTime.h"

using namespace std::chrono_literals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzRun run;
    static const auto detector = [] {
        auto context = platform::ExtensionContext::create("tv.lumivane.watermark.LumivaneWatermark");
        context->call("Lvw_startDetection", {std::uint32_t{10}, std::uint32_t{10}});
        return context;
    }();
    const std::string text(fuzz::textOf(data, size));
    try {
        detector->call("Lvw_loadEventsFromXML", {text});
    } catch (const std::runtime_error&) {
    }
    // The programme is heard from its start, then after two jumps, and its table plays.
    for (const auto markTime : {0s, 40s, 1200s}) {
        run.device().hear(1, markTime);
        run.frames(2);
    }
    run.device().silence();
    detector->call("Lvw_deleteAllEvents", {});
    run.frames(1);

    pugi::xml_document document;
    if (!document.load_buffer(data, size)) {
        return 0;
    }
    platform::EventTable table;
    for (const pugi::xml_node event : document.document_element().children("event")) {
        const double begin = platform::parseProgrammeTime(event.attribute("begin").value());
        const double end = platform::parseProgrammeTime(event.attribute("end").value());
        if (!std::isnan(begin) && !std::isnan(end)) {
            table.add({event.attribute("id").value(), event.attribute("type").value(), begin, end});
        }
    }
    for (const double time : {0.0, 30.0, 600.0, 5.0, 1e7}) {
        table.playTo(time);
        while (table.takeChange()) {
        }
    }
    table.seekTo(100);
    while (table.takeChange()) {
    }
    return 0;
}
