# Tells how a game went, from the output of quagmarsh-drive.

function tell(text) {
    print text
    fflush()
}

function sphere() {
    return year == "" ? "no Year Sphere" : "a Year Sphere (" (year < 0 ? -year " BC" : "AD " year) ")"
}

/ WM Content found: /     { tell(sprintf("Heard episode %s after %.1f s", $NF, $1)) }
/ STATE: category ID: /     { isQuiz = 1 }
/ STATE: categorygame ID: / { isQuiz = 0 }
/ COUNT PLAYERS SCORE: /  { points = $(NF - 2); studioPoints = $NF }
/ SAVE YEAR SPHERE: /     { year = $NF + 0 }
/ CONTESTANT SCORE: /     { total = $NF }
/ CONTESTANT POSITION: /  { position = $NF }
/ BEST SCORE: /           { studioTotal = $NF }

/ WM Event ended id: yearspherechoose/ {
    if (isQuiz) {
        result = sprintf("%d of 4 right (best in the studio: %d)", points, studioPoints)
    } else {
        result = points > 0 ? "predicted rightly" : "predicted wrongly"
    }
    tell(sprintf("Round %d: %s, %s", ++round, result, sphere()))
    points = 0
    year = ""
}

END {
    if (position != "") {
        split("1st 2nd 3rd 4th", places)
        tell(sprintf("Final position: %s, with %d (best in the studio: %d)", places[position], total, studioTotal))
    }
}
