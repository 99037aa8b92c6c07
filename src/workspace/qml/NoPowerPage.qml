// The page of "/401".
ErrorPage {
    objectName: "noPower"
    kind: "noPower"
}
