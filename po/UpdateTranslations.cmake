# Run by the target update_translations: extracts every translatable text into
# the templates po/<domain>.pot and merges them into each po/<code>/<domain>.po.
# The texts are the literals given to the translate functions of
# core/vlkTranslate.h and controls/vlkQtText.h, and the unit descriptions.
#
# With -DTEMPLATES_DIR=folder it writes the templates there and merges nothing:
# the catalogue test extracts this way and compares with po/.

set(PO_DIR ${SOURCE_DIR}/po)
if(NOT DEFINED TEMPLATES_DIR)
  set(TEMPLATES_DIR ${PO_DIR})
  set(MERGE ON)
endif()
set(KEYWORDS --keyword=TranslateText --keyword=TranslateTextIn:2 --keyword=N_ --keyword=Tr --keyword=TrIn:2
             --keyword=Translated --keyword=UnitCaption:1 --keyword=WithUnit:1
             --keyword=TranslateInContext:1c,2 --keyword=TranslateWith:1
             --keyword=TranslateTextWith:1 --keyword=TranslateTextWith2:1)
# Texts carry Qt's %1 placeholders, never printf formats: "% mass" is no format.
set(FLAGS --flag=TranslateText:1:no-c-format --flag=TranslateTextIn:2:no-c-format --flag=N_:1:no-c-format
          --flag=Tr:1:no-c-format --flag=TrIn:2:no-c-format --flag=Translated:1:no-c-format
          --flag=UnitCaption:1:no-c-format --flag=WithUnit:1:no-c-format
          --flag=TranslateInContext:2:no-c-format --flag=TranslateWith:1:no-c-format
          --flag=TranslateTextWith:1:no-c-format --flag=TranslateTextWith2:1:no-c-format)

function(extract domain)
  set(files)
  foreach(folder IN LISTS ARGN)
    file(GLOB found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  execute_process(
    COMMAND ${XGETTEXT} --from-code=UTF-8 --language=C++ ${KEYWORDS} ${FLAGS} --add-location=file --sort-by-file --no-wrap
            --package-name=Quelvor --msgid-bugs-address=- --output=${TEMPLATES_DIR}/${domain}.pot ${files}
    WORKING_DIRECTORY ${SOURCE_DIR}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "xgettext failed for ${domain}")
  endif()
  # A template of ASCII texts alone is left without a charset; ours are UTF-8.
  file(READ ${TEMPLATES_DIR}/${domain}.pot template)
  string(REPLACE "charset=CHARSET" "charset=UTF-8" template "${template}")
  file(WRITE ${TEMPLATES_DIR}/${domain}.pot "${template}")
endfunction()

# The desktop program and the libraries both programs share.
extract(Quelvor core controls plot app app/engine app/widgets app/dialogs app/pages)
# The data-fit program's own units.
extract(QuelvorFit fit)
execute_process(COMMAND ${UNIT_TEXTS} ${TEMPLATES_DIR}/VLKUnits.pot RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "writing VLKUnits.pot failed")
endif()

if(NOT MERGE)
  return()
endif()
file(GLOB po_files ${PO_DIR}/*/*.po)
foreach(po IN LISTS po_files)
  get_filename_component(domain ${po} NAME_WE)
  execute_process(COMMAND ${MSGMERGE} --quiet --update --backup=none --add-location=file --no-wrap ${po} ${PO_DIR}/${domain}.pot
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "msgmerge failed for ${po}")
  endif()
endforeach()
