# Fails unless the report of a run ends with the company's running finance period booked exactly as expected: the
# income and expense totals, and each category with something booked, in the ledger's order, apart by spaces.
# usage: cmake -DREPORT=run.json -DINCOME=11200 -DEXPENSES=0 "-DENTRIES=Bonus=2000 MissionReward=9200"
#              -P report_ledger.cmake
file(READ ${REPORT} report)
string(JSON kind ERROR_VARIABLE missing TYPE "${report}" ledger)
if(missing OR NOT kind STREQUAL "OBJECT")
    message(FATAL_ERROR "${REPORT} has no ledger: the run ended with no company open")
endif()
string(JSON income GET "${report}" ledger income)
string(JSON expenses GET "${report}" ledger expenses)
string(JSON count LENGTH "${report}" ledger entries)
set(entries "")
if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        string(JSON category MEMBER "${report}" ledger entries ${index})
        string(JSON amount GET "${report}" ledger entries ${category})
        string(APPEND entries " ${category}=${amount}")
    endforeach()
    string(STRIP "${entries}" entries)
endif()
if(NOT income EQUAL INCOME OR NOT expenses EQUAL EXPENSES OR NOT entries STREQUAL ENTRIES)
    message(FATAL_ERROR "the ledger of ${REPORT} holds income ${income}, expenses ${expenses} and [${entries}]; "
                        "expected income ${INCOME}, expenses ${EXPENSES} and [${ENTRIES}]")
endif()
message(STATUS "the ledger holds income ${income}, expenses ${expenses} and [${entries}]")
