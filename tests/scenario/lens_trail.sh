# LENS in 640 x 480: beside the 320 x 200 enlarged view the screen shows the
# picture as it is after the pointer has crossed it, without the magnifier
# box of the area choice or the cursors of earlier passes; a pixel set
# through a click beyond the view shows there at once.
source "$(dirname "$0")/lib.bash" "$@"
pixtool pix pic.pix 640 480 diagonal

run_script 0 pic.pix <<'SCRIPT'
wait 50
shot before.png
key Enter
mouse 500 300
wait 20
mouse 300 20
click left
wait 20
mouse 330 50
mouse 400 120
mouse 450 300
mouse 600 400
mouse 620 100
mouse 100 300
mouse 500 250
wait 20
shot crossed.png
mouse 405 55
click left
mouse 500 250
wait 20
shot painted.png
press both
release
wait 20
click right
wait 50
key E
SCRIPT
# The view and its strip fill x 0-319, y 0-199, the lens's hint line the 8
# rows under it; the cursor stands at (500, 250).
VIEW="ignore=0,0,319,199 ignore=0,200,319,207 ignore=495,245,505,255"
check crossed.png $VIEW same=before.png
check crossed.png zoomed=before.png,300,20,331,38,0,0,10
# Cell (40, 5) of the area at (300, 20) is picture pixel (340, 25), beside the view.
check painted.png $VIEW pixel=340,25,31 differ=before.png,1
finish
