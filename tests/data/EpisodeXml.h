#pragma once

#include <fmt/core.h>

#include <pugixml.hpp>
#include <string>

#include "data/EpisodeContent.h"

namespace qm {

/// A three-choice question. `right` holds the numbers of the right answers, `studio` one character for each contestant.
inline std::string abc(int number, std::string_view right, std::string_view studio) {
    auto xml = fmt::format("<question q='{}'>", number);
    for (const char n : {'1', '2', '3'}) {
        xml += fmt::format(
            "<questionAnswer{0} selected='{1}'>{0}</questionAnswer{0}><player{0}Answer>{2}</player{0}Answer>", n,
            right.find(n) != std::string_view::npos, studio[n - '1']);
    }
    return xml + "</question>";
}

/// An episode of Ada, Ben and Cy. In round 1 Ben and Cy win spheres; nobody wins another.
inline EpisodeContent episodeWith(std::string_view questions, std::string_view games = "") {
    const auto xml = fmt::format(R"(<episode>
        <roundBank>
          <round id='0' type='question'/>
          <round id='1'><player1>none</player1><player2>-500</player2><player3> 1066 </player3></round>
          <round id='2' type='question'/><round id='3'/><round id='4' type='question'/><round id='5'/><round id='6'/>
        </roundBank>
        <questionBank>{}</questionBank><predBank>{}</predBank>
        <players><player1>Ada</player1><player2 gender='MALE'>Ben</player2><player3>Cy</player3></players>
      </episode>)",
                                 questions, games);
    pugi::xml_document document;
    document.load_string(xml.c_str());
    return EpisodeContent::read(document.child("episode"));
}

}  // namespace qm
