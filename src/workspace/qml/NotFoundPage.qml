// The page of any address that no other route takes.
ErrorPage {
    objectName: "notFound"
    kind: "notFound"
}
