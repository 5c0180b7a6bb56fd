%
O1
(comment
G1X1F100
g2i-1
N20G0X.5
%
