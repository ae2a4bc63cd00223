# The tests that take longest, longest first (a test named here that no longer exists is skipped). The cost
# is only an order: CTest starts the dearest test first when it runs tests side by side.
set_tests_properties(ClearOddsInTheGame.ReplayedTriesClearAsOftenAsTheModelSays PROPERTIES COST 1000)
set_tests_properties(DailyLevel.AYearOfDaysIsProvenAndInTheBand PROPERTIES COST 900)
